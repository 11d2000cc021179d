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
