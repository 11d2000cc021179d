// Every vehicle prefab loads, stands on its wheels or floats, and drives as its kind should.
#include <gtest/gtest.h>

#include "platform/kits/car_boat_controller.h"
#include "platform/kits/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles_fixture.h"

namespace bv::test {
namespace {

// The ground's top lies at y = 0, and it reaches 1000 to each side so that a vehicle driving for
// several seconds stays on it.
const char* kRoad = R"({"objects": [
 {"name": "Ground", "tag": "Road", "layer": 8, "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]}
]})";

class VehiclePrefabs : public VehiclesTest {
 protected:
  void SetUp() override {
    snappySticks();
    load(kRoad);
  }
  // The offset is added to the position stored in the prefab, so the vehicle keeps the height it
  // was authored with. A missing file throws here instead of failing later on a null template.
  GameObject& spawn(const std::string& file, Vector3 offset = {}) {
    GameObject* templ = runtime.prefab(file);
    if (!templ) throw std::runtime_error("cannot load " + file);
    GameObject& v = runtime.instantiate(*templ);
    v.transform().setPosition(v.transform().position() + offset);
    return v;
  }
};

std::vector<std::string> wheeledPrefabs() {
  std::vector<std::string> files{"prefabs/jeep.json", "prefabs/city_car_1.json",
                                 "prefabs/city_car_2.json", "prefabs/city_car_3.json"};
  // Three kinds with five models each, added to the four above, make 19 files.
  for (const char* kind : {"bike", "car", "truck"})
    for (int i = 1; i <= 5; ++i) files.push_back(std::string("prefabs/") + kind + "_" + std::to_string(i) + ".json");
  return files;
}

TEST_F(VehiclePrefabs, EveryOtherPrefabLoadsWithItsRenderState) {
  std::vector<std::string> files{"prefabs/drone.json", "prefabs/drone_camera.json",
                                 "prefabs/vehicle_camera.json"};
  for (int i = 1; i <= 5; ++i) {
    files.push_back("prefabs/boat_" + std::to_string(i) + ".json");
    files.push_back("prefabs/helicopter_" + std::to_string(i) + ".json");
  }
  for (const std::string& f : files) {
    GameObject* p = runtime.prefab(f);
    ASSERT_NE(p, nullptr) << f;
    // The camera prefabs need to load but are not required to carry a mesh.
    if (f.find("camera") == std::string::npos) {
      EXPECT_FALSE(p->getComponentsInChildren<render::MeshRenderer>(true).empty()) << f;
    }
  }
}

TEST_F(VehiclePrefabs, WheeledVehiclesRestLevelDriveStraightAndTurnUpright) {
  for (const std::string& file : wheeledPrefabs()) {
    SCOPED_TRACE(file);
    GameObject& v = spawn(file);
    auto* car = v.getComponent<kits::CarController>();
    ASSERT_NE(car, nullptr);
    car->aiDriven = true;  // driven by hand below
    // Taken before any physics runs, so the check below also holds the prefab's stored height to
    // within 0.1 of where its wheels settle.
    float restY = v.transform().position().y;
    runtime.advance(1.5);
    EXPECT_EQ(car->groundedWheels(), static_cast<int>(car->wheels.size()));
    EXPECT_NEAR(v.transform().position().y, restY, 0.1f);
    EXPECT_GT(v.transform().up().y, 0.99f);

    // The first value drives, the second brakes and the third steers, with positive to the right.
    // Full drive without steering must keep x within half a unit.
    car->setInputs(1.0f, 0.0f, 0.0f);
    runtime.advance(3.0);
    EXPECT_GT(car->speed(), 20.0f);
    EXPECT_LT(std::fabs(v.transform().position().x), 0.5f);
    car->setInputs(0.5f, 0.0f, 0.6f);
    runtime.advance(3.0);
    EXPECT_GT(v.transform().up().y, 0.9f);
    EXPECT_GT(v.transform().position().x, 2.0f);  // turned right
    car->setInputs(0.0f, 1.0f, 0.0f);
    runtime.advance(5.0);
    EXPECT_LT(std::fabs(car->speed()), 1.0f);
    EXPECT_GT(v.transform().up().y, 0.95f);
    runtime.destroy(&v);
    // The frame lets the destroyed vehicle go before the next one appears on the same spot.
    runtime.advanceFrames(1);
  }
}

// A bike left standing (engine off, no hand on the brake) stays where it was, upright.
TEST_F(VehiclePrefabs, BikesAtRestNeitherCreepNorTipOver) {
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    // Dropped from a metre up, as getting in puts it down at the player.
    GameObject& bike = spawn("prefabs/bike_" + std::to_string(i) + ".json", {0, 1, 0});
    bike.transform().setEulerAngles({0, 35.0f * i, 0});
    bike.getComponent<kits::CarController>()->aiDriven = true;  // nobody at the sticks
    runtime.advance(2.0);
    const Vector3 settled = bike.transform().position();
    runtime.advance(20.0);
    EXPECT_LT(Vector3::distance(bike.transform().position(), settled), 0.05f);
    EXPECT_GT(bike.transform().up().y, 0.99f);
    runtime.destroy(&bike);
    runtime.advanceFrames(1);
  }
}

// A kerb (a 12 and a 20 cm step across the road) taken at town speed: the vehicle rolls over it with
// most of its speed, wheels down and upright, neither launched nor stopped dead.
TEST_F(VehiclePrefabs, AKerbIsCrossedWithoutALaunchOrADeadStop) {
  const float kerbZ = 25.0f;
  for (const float kerb : {0.12f, 0.2f})
  for (const std::string& file : wheeledPrefabs()) {
    SCOPED_TRACE(file + " over " + std::to_string(kerb));
    std::string scene = R"({"objects": [
     {"name": "Ground", "tag": "Road", "layer": 8, "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},
     {"name": "Kerb", "tag": "Road", "layer": 8, "position": [0, HALF, 1025],
      "components": [{"type": "BoxCollider", "size": [40, FULL, 2000]}]}
    ]})";
    scene.replace(scene.find("HALF"), 4, std::to_string(kerb / 2));
    scene.replace(scene.find("FULL"), 4, std::to_string(kerb));
    load(scene.c_str());
    GameObject& v = spawn(file);
    auto* car = v.getComponent<kits::CarController>();
    car->aiDriven = true;
    runtime.advance(1.0);
    const float restY = v.transform().position().y;
    // Up to 30 km/h, then held there by the throttle alone.
    float topHeight = 0;
    float slowest = 1e9f;
    float speedAtKerb = 0;
    for (int step = 0; step < 60 * 20 && v.transform().position().z < kerbZ + 15.0f; ++step) {
      car->setInputs(car->speed() < 30.0f ? 1.0f : 0.0f, 0.0f, 0.0f);
      runtime.advanceFrames(1);
      const float z = v.transform().position().z;
      if (z < kerbZ - 6.0f) speedAtKerb = car->speed();
      if (z > kerbZ - 6.0f) {
        slowest = std::min(slowest, car->speed());
        topHeight = std::max(topHeight, v.transform().position().y);
        EXPECT_GT(v.transform().up().y, 0.9f);
      }
    }
    EXPECT_GT(v.transform().position().z, kerbZ + 15.0f) << "stopped at the kerb";
    EXPECT_GT(speedAtKerb, 25.0f);
    EXPECT_GT(slowest, speedAtKerb * 0.6f);
    EXPECT_LT(topHeight, restY + kerb + 0.25f) << "launched";
    runtime.destroy(&v);
    runtime.advanceFrames(1);
  }
}

// Full throttle on a straight for 8 s: each kind reaches a speed of its own band; at town
// speed (20 km/h) on full lock it turns within a circle that fits the city's crossings.
TEST_F(VehiclePrefabs, EachKindReachesItsSpeedBandAndTurnsWithinItsCircle) {
  struct Band {
    const char* file;
    float low, high;  // km/h after 8 s
    float circle;     // m, the widest turning circle at 20 km/h
  };
  const Band bands[] = {
      {"prefabs/bike_1.json", 70, 120, 14},  {"prefabs/bike_5.json", 90, 180, 14},
      {"prefabs/car_1.json", 70, 130, 16},   {"prefabs/car_5.json", 80, 190, 16},
      {"prefabs/jeep.json", 60, 110, 16},    {"prefabs/city_car_1.json", 45, 65, 16},
      {"prefabs/truck_1.json", 40, 80, 24},  {"prefabs/truck_5.json", 45, 115, 24},
  };
  for (const Band& band : bands) {
    SCOPED_TRACE(band.file);
    GameObject& v = spawn(band.file);
    auto* car = v.getComponent<kits::CarController>();
    car->aiDriven = true;
    runtime.advance(1.0);
    car->setInputs(1.0f, 0.0f, 0.0f);
    runtime.advance(8.0);
    EXPECT_GT(car->speed(), band.low);
    EXPECT_LT(car->speed(), band.high);
    EXPECT_GT(v.transform().up().y, 0.95f);
    // Down to town speed, then full lock to the right for half a turn and more: the widest
    // sideways distance from the line it turned off is the circle's diameter.
    for (int step = 0; step < 60 * 10 && car->speed() > 20.0f; ++step) {
      car->setInputs(0.0f, 1.0f, 0.0f);
      runtime.advanceFrames(1);
    }
    const float startX = v.transform().position().x;
    float widest = 0;
    for (int step = 0; step < 60 * 12; ++step) {
      car->setInputs(car->speed() < 20.0f ? 0.6f : 0.0f, 0.0f, 1.0f);
      runtime.advanceFrames(1);
      widest = std::max(widest, v.transform().position().x - startX);
      EXPECT_GT(v.transform().up().y, 0.8f);
    }
    EXPECT_GT(widest, 3.0f);  // it did turn
    EXPECT_LT(widest, band.circle);
    runtime.destroy(&v);
    runtime.advanceFrames(1);
  }
}

TEST_F(VehiclePrefabs, BoatsFloatAtTheRiversSurfaceAndHelicoptersSitOnTheirSkids) {
  // The road's top at y = 0 would hold the boats up, so it is removed before they are spawned.
  runtime.destroy(&object("Ground"));
  runtime.advanceFrames(1);
  for (int i = 1; i <= 5; ++i) {
    // The boats stay in the scene together, so each gets its own place, 20 apart from x = 20 to
    // 100.
    GameObject& boat = spawn("prefabs/boat_" + std::to_string(i) + ".json", {i * 20.0f, 0, 0});
    runtime.advance(5.0);
    auto* b = boat.getComponent<kits::BoatController>();
    EXPECT_EQ(b->wetFloaters(), 4);
    // Its floaters, 0.3 below the hull's origin, sink to where they carry its weight.
    EXPECT_NEAR(boat.transform().position().y, b->waterLevel + 0.3f - b->floatDepth / b->buoyancy,
                0.05f);
    EXPECT_GT(boat.transform().up().y, 0.99f);
  }
  // Loading the road again gives the helicopter ground to stand on.
  load(kRoad);
  GameObject& heli = spawn("prefabs/helicopter_3.json");
  runtime.advance(2.0);
  EXPECT_NEAR(heli.transform().position().y, 0.8f, 0.05f);
}

}  // namespace
}  // namespace bv::test
