// The level's vehicle handed to the switcher: the garage's bike or car parked at the level's
// spot (get-in only within reach, the brake released by the first ride), or the level's own
// vehicle with the player put in it at the start.
#include "vehicles/level_vehicle.h"

#include "platform/physics/rigidbody.h"
#include "vehicles/change_player_mode.h"
#include "vehicles_fixture.h"

namespace bv::test {
namespace {

const char* kParkingScene = R"({"objects": [
 {"name": "Ground", "tag": "Road", "layer": 8, "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
 {"name": "Controller", "active": false, "components": [{"type": "LevelManager",
   "PlayerMain": "PlayerRoot/PlayerMain", "convertToFPSbtn": "HUD/GetOut",
   "convertToVehicalbtn": "HUD/GetIn"}]},
 {"name": "HUD", "children": [{"name": "GetIn", "active": false}, {"name": "GetOut", "active": false},
   {"name": "FPSControls"}, {"name": "Drive", "active": false}, {"name": "Fly", "active": false}]},
 {"name": "PlayerRoot", "children": [{"name": "PlayerMain", "children": [
   {"name": "Body", "tag": "Player", "position": [0, 1, 0],
    "components": [{"type": "CharacterController"}]}]}]},
 {"name": "Parked", "active": false, "children": [
   {"name": "VehicleSpot", "position": [10, 0.75, 0], "rotation": [0, 90, 0]}]},
 {"name": "Own", "active": false, "children": [
   {"prefab": "prefabs/truck_1.json", "name": "Vehicle", "position": [0, 1.5, 20]}]},
 {"name": "Garage", "children": [
   {"prefab": "prefabs/bike_1.json", "name": "Bike1", "active": false},
   {"prefab": "prefabs/bike_2.json", "name": "Bike2", "active": false},
   {"prefab": "prefabs/car_1.json", "name": "Car1", "active": false}]},
 {"prefab": "prefabs/vehicle_camera.json", "name": "Camera", "active": false},
 {"name": "Switcher", "components": [
   {"type": "ChangePlayerMode", "VehicalCamera": "Camera", "player": "PlayerRoot/PlayerMain",
    "FPSControls": "HUD/FPSControls"},
   {"type": "LevelVehicle", "bikes": ["Garage/Bike1", "Garage/Bike2"], "cars": ["Garage/Car1"],
    "camera": "Camera", "controls": "HUD/Drive", "flightControls": "HUD/Fly"}]}
]})";

class LevelVehicleTest : public VehiclesTest {
 protected:
  // The scene in `mode` with the garage's item `item`, playing the content at `content`.
  void open(int mode, int item, const char* content) {
    GameManager::Instance(runtime).CurrentBike = item;
    load(kParkingScene, mode);
    level = LevelManager::Instance(runtime);
    Level_Data record;
    record.LevelObject = Ref<GameObject>(&object(content));
    level->Levels = {record};
    level->Current = 1;
    object(content).setActive(true);
    runtime.advance(0.1);
    handOver = &component<LevelVehicle>("Switcher");
  }
  void walkTo(Vector3 p) {
    object("PlayerRoot/PlayerMain/Body").transform().setPosition(p);
    runtime.advance(0.1);
  }
  Rigidbody& body(const char* path) { return component<Rigidbody>(path); }

  LevelManager* level = nullptr;
  LevelVehicle* handOver = nullptr;
};

TEST_F(LevelVehicleTest, TheGarageHoldsOneVehicleKindPerMode) {
  open(4, 1, "Parked");
  struct Case {
    int mode, item;
    const char* expected;  // null: none
  };
  const Case cases[] = {{1, 2, "Garage/Bike2"}, {7, 1, "Garage/Bike1"}, {2, 1, "Garage/Car1"},
                        {2, 2, nullptr},        {1, 0, nullptr},        {4, 1, nullptr},
                        {6, 1, nullptr}};
  for (const Case& c : cases) {
    GameObject* found = handOver->garageVehicle(c.mode, c.item);
    EXPECT_EQ(found, c.expected ? &object(c.expected) : nullptr) << c.mode << " " << c.item;
  }
}

TEST_F(LevelVehicleTest, TheChosenBikeStandsParkedAndGetInShowsOnlyBesideIt) {
  open(1, 2, "Parked");
  GameObject& bike = object("Garage/Bike2");
  EXPECT_TRUE(bike.activeInHierarchy());
  EXPECT_FALSE(object("Garage/Bike1").activeSelf());
  EXPECT_LT(Vector3::distance(bike.transform().position(), {10, 0.75f, 0}), 0.05f);
  EXPECT_NEAR(bike.transform().eulerAngles().y, 90.0f, 0.5f);
  EXPECT_TRUE(body("Garage/Bike2").isKinematic());  // the player's walking input moves nothing
  EXPECT_FALSE(active("HUD/GetIn"));                // 10 m away

  walkTo({8, 1, 0});
  EXPECT_TRUE(active("HUD/GetIn"));
  walkTo({-5, 1, 0});
  EXPECT_FALSE(active("HUD/GetIn"));
  walkTo({8, 1, 0});
  component<ChangePlayerMode>("Switcher").GetIn();
  runtime.advance(1.0);
  EXPECT_EQ(level->PlayerMain->transform().parent(), &bike.transform());  // carried...
  EXPECT_FALSE(body("Garage/Bike2").isKinematic());  // ...and the brake is off for the ride
  EXPECT_FALSE(handOver->parked());
  EXPECT_TRUE(active("HUD/Drive"));
  EXPECT_TRUE(active("HUD/GetOut"));
  // The chase camera is in use: the level's passing-vehicle sounds are heard now.
  EXPECT_TRUE(handOver->isCarCameraActive());

  // Out again: the body stands where the bike was, the root back under PlayerRoot.
  const Vector3 at = bike.transform().position();
  component<ChangePlayerMode>("Switcher").GetOut();
  runtime.advance(2.5);
  EXPECT_NE(runtime.findIncludingInactive("PlayerRoot/PlayerMain/Body"), nullptr);
  EXPECT_LT(Vector3::distance(object("PlayerRoot/PlayerMain/Body").transform().position(), at), 0.5f);
  EXPECT_TRUE(active("HUD/GetIn"));
  EXPECT_FALSE(handOver->isCarCameraActive());
}

TEST_F(LevelVehicleTest, ALevelWithItsOwnVehicleStartsWithThePlayerInIt) {
  open(5, 1, "Own");
  runtime.advance(1.0);
  GameObject& truck = object("Own/Vehicle");
  EXPECT_EQ(object("PlayerRoot").transform().childCount(), 0);
  EXPECT_EQ(level->PlayerMain->transform().parent(), &truck.transform());
  EXPECT_TRUE(active("HUD/Drive"));
  EXPECT_TRUE(active("HUD/GetOut"));
  EXPECT_FALSE(level->IsEqipedMode);
  EXPECT_FALSE(object("Garage/Bike1").activeSelf());
}

}  // namespace
}  // namespace bv::test
