/*
 * Plays the switches between walking and driving: into and out of the level's vehicle, a city car
 * and a helicopter. A switch call flips the mode flag and hides the switch buttons at once;
 * cameras, control sets, map target and the player's body follow later, so the tests advance time
 * before checking them. The level's vehicle appears at the player and vanishes on leaving, while a
 * city car must first be in the player's trigger and stays where it stops. LevelManager holds the
 * shared state: the mode flag and the city car in reach.
 */
#include "vehicles/change_player_mode.h"

#include <gtest/gtest.h>

#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/minimap.h"
#include "platform/kits/screen_fader.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "vehicles_fixture.h"

namespace bv::test {
namespace {

// The level's car and a parked-by-the-kerb city car on a flat road; the player on foot with
// its trigger, the HUD's switch buttons and control sets, and the level controller (off:
// only its shared references are used).
const char* kScene = R"({"objects": [
 {"name": "Ground", "tag": "Road", "layer": 8, "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
 {"name": "Controller", "active": false, "components": [{"type": "LevelManager",
   "PlayerMain": "Player", "convertToFPSbtn": "HUD/GetOut", "convertToVehicalbtn": "HUD/GetIn",
   "carControlls": "HUD/CarControls", "heleCutScene": "HeleCutScene"}]},
 {"name": "HUD", "children": [
   {"name": "GetIn"}, {"name": "GetOut", "active": false},
   {"name": "RccIn", "active": false}, {"name": "RccOut", "active": false},
   {"name": "FPSControls"}, {"name": "VehicleControls", "active": false},
   {"name": "CarControls", "active": false, "children": [
     {"prefab": "prefabs/vehicle_camera.json", "name": "CarCamera"}]}]},
 {"name": "HeleCutScene", "active": false},
 {"name": "Map", "components": [{"type": "MiniMap", "target": "Player"}]},
 {"prefab": "prefabs/vehicle_camera.json", "name": "VehicalCamera", "active": false},
 {"name": "Player", "tag": "Player", "position": [0, 1, 0],
  "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2.5},
                 {"type": "BikeEnter", "BikeEnterBtn": "HUD/RccIn"}],
  "children": [{"name": "FPSCamera", "components": [{"type": "Camera"}]}]},
 {"prefab": "prefabs/car_1.json", "name": "LevelCar", "active": false},
 {"prefab": "prefabs/city_car_1.json", "name": "CityCar", "position": [30, 0.6, 0]},
 {"name": "Switcher", "position": [0, 20, 0], "components": [{"type": "ChangePlayerMode",
   "VehicalCamera": "VehicalCamera", "player": "Player", "VehicalControlls": "HUD/VehicleControls",
   "FPSControls": "HUD/FPSControls", "currentVehical": "LevelCar", "map": "Map",
   "rccCarInbtn": "HUD/RccIn", "rccCarOutBtn": "HUD/RccOut"}]}
]})";

class SwitchingTest : public VehiclesTest {
 protected:
  void SetUp() override {
    load(kScene, mode);
    runtime.advance(1.5);  // the level start has run
    switcher = &component<ChangePlayerMode>("Switcher");
    // The controller's object is inactive in the scene, yet Instance has to return it. A null here
    // is fatal, and the test body is then skipped.
    level = LevelManager::Instance(runtime);
    ASSERT_NE(level, nullptr);
  }
  // The on-foot state as a whole: checked at the start, after a way out and after a press that
  // came to nothing, so a half-done switch shows up. HUD/RccIn is left out because it depends on a
  // city car being in reach.
  void expectOnFoot() {
    EXPECT_TRUE(level->IsEqipedMode);
    EXPECT_TRUE(active("HUD/FPSControls"));
    EXPECT_TRUE(active("HUD/GetIn"));
    EXPECT_FALSE(active("HUD/GetOut"));
    EXPECT_FALSE(active("HUD/RccOut"));
    EXPECT_FALSE(active("HUD/VehicleControls"));
    EXPECT_FALSE(active("HUD/CarControls"));
    EXPECT_TRUE(active("Player"));
    EXPECT_EQ(object("Player").transform().parent(), nullptr);
    EXPECT_EQ(render::Camera::main(runtime)->gameObject().name(), "FPSCamera");
    EXPECT_EQ(mapTarget(), &object("Player"));
    EXPECT_FALSE(switcher->switching());
  }
  // Null when the map has no target, so a comparison fails instead of dereferencing an empty
  // reference.
  GameObject* mapTarget() {
    auto& map = component<kits::MiniMap>("Map");
    return map.target ? &map.target->gameObject() : nullptr;
  }
  float cover() { return runtime.service<kits::ScreenFader>().alpha(); }
  void expectSwitchButtonsHidden() {
    for (const char* b : {"HUD/GetIn", "HUD/GetOut", "HUD/RccIn", "HUD/RccOut"})
      EXPECT_FALSE(active(b)) << b;
  }
  // Moves the player in one jump; the 0.1 s after it lets the trigger report what it entered or
  // left, which sets or clears currentItsCar.
  void walkTo(Vector3 p) {
    object("Player").transform().setPosition(p);
    runtime.advance(0.1);
  }

  // Read by SetUp when the scene loads, so a derived fixture has to set it in its constructor.
  int mode = 1;
  ChangePlayerMode* switcher = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(SwitchingTest, GettingInAndOutOfTheLevelsVehicleSwapsCamerasControlsAndBody) {
  expectOnFoot();
  // A yaw of 90 degrees makes +X the forward direction; the car takes it over, so the drive below
  // is measured along X.
  object("Player").transform().setEulerAngles({0, 90, 0});
  switcher->GetIn();
  switcher->GetIn();  // pressed twice in one frame: one switch
  EXPECT_FALSE(level->IsEqipedMode);
  expectSwitchButtonsHidden();
  EXPECT_TRUE(switcher->switching());
  runtime.advance(0.3);
  EXPECT_TRUE(active("HUD/FPSControls"));  // still behind the fade's first wait
  EXPECT_EQ(cover(), 1.0f);
  runtime.advance(0.3);
  EXPECT_EQ(mapTarget(), &object("LevelCar"));

  GameObject& car = object("LevelCar");
  EXPECT_TRUE(car.activeInHierarchy());
  EXPECT_TRUE(active("VehicalCamera"));
  EXPECT_EQ(component<kits::VehicleCamera>("VehicalCamera").targetCar.get(), &car);
  EXPECT_EQ(render::Camera::main(runtime)->gameObject().name(), "VehicalCamera");
  EXPECT_FALSE(active("HUD/FPSControls"));
  EXPECT_TRUE(active("HUD/VehicleControls"));
  // The hidden player rides as the car's child, so it follows the drive and is at the car when it
  // gets out.
  EXPECT_EQ(object("Player").transform().parent(), &car.transform());
  EXPECT_FALSE(object("Player").activeSelf());
  EXPECT_NEAR(car.transform().position().y, 2.0f, 0.5f);  // placed at the player, 1 up
  EXPECT_NEAR(car.transform().eulerAngles().y, 90.0f, 0.5f);
  EXPECT_TRUE(active("HUD/GetOut"));
  EXPECT_FALSE(active("HUD/GetIn"));
  runtime.advance(0.5);
  EXPECT_FALSE(switcher->switching());
  EXPECT_EQ(cover(), 0.0f);

  // Drive off along +X, then leave: the player stands where the car is, the car is gone.
  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(3.0);
  sticks().setAxis("Vertical", -1.0f);  // and stop
  runtime.advance(0.5);
  while (component<kits::CarController>("LevelCar").speed() > 0.1f) runtime.advanceFrames(1);
  sticks().setAxis("Vertical", 0.0f);
  runtime.advance(1.0);
  EXPECT_GT(car.transform().position().x, 10.0f);
  switcher->GetOut();
  switcher->GetOut();
  EXPECT_TRUE(level->IsEqipedMode);
  expectSwitchButtonsHidden();
  runtime.advance(2.5);
  expectOnFoot();
  EXPECT_FALSE(car.activeSelf());
  EXPECT_FALSE(active("VehicalCamera"));
  // Where the car stands, facing its way.
  EXPECT_LT(Vector3::distance(object("Player").transform().position(), car.transform().position()),
            0.05f);
  EXPECT_NEAR(object("Player").transform().eulerAngles().y, car.transform().eulerAngles().y, 0.5f);

  // In again: the car comes back at the player.
  switcher->GetIn();
  runtime.advance(1.0);
  // Read while riding: as a child the player keeps its offset, so the car is still 1 above it even
  // after settling on the road.
  Vector3 player = object("Player").transform().position();
  EXPECT_TRUE(car.activeSelf());
  EXPECT_LT(Vector3::distance(car.transform().position(), player + Vector3::up()), 0.1f);
}

TEST_F(SwitchingTest, ACityCarIsTakenOverForGoodAndLeftParkedWhereItStops) {
  GameObject& car = object("CityCar");
  auto& controller = component<kits::CarController>("CityCar");
  EXPECT_TRUE(controller.aiDriven);
  EXPECT_FALSE(active("HUD/RccIn"));
  // The trigger's radius of 2.5 around x = 27 reaches to about x = 29.5, into the body of the car
  // centred at x = 30.
  walkTo({27, 1, 0});
  EXPECT_EQ(level->currentItsCar.get(), &car);
  EXPECT_TRUE(active("HUD/RccIn"));

  switcher->inRccCar();
  switcher->inRccCar();
  EXPECT_FALSE(level->IsEqipedMode);
  expectSwitchButtonsHidden();
  runtime.advance(0.5);
  EXPECT_EQ(switcher->currentRccVehical.get(), &car);
  EXPECT_FALSE(controller.aiDriven);
  // The driver component is removed and not just switched off, so the car has none to go back to
  // after it is left.
  EXPECT_EQ(car.getComponent<kits::CarAIDriver>(), nullptr);
  EXPECT_FALSE(car.getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(car.activeSelf());
  EXPECT_FALSE(active("HUD/FPSControls"));
  EXPECT_TRUE(active("HUD/CarControls"));
  EXPECT_EQ(component<kits::VehicleCamera>("HUD/CarControls/CarCamera").targetCar.get(), &car);
  EXPECT_EQ(render::Camera::main(runtime)->gameObject().name(), "CarCamera");
  EXPECT_EQ(object("Player").transform().parent(), &car.transform());
  EXPECT_EQ(mapTarget(), &car);
  EXPECT_TRUE(active("HUD/RccOut"));

  sticks().setAxis("Vertical", 1.0f);
  runtime.advance(2.0);
  sticks().setAxis("Vertical", 0.0f);
  EXPECT_TRUE(controller.playerDriven());
  EXPECT_GT(controller.speed(), 10.0f);

  switcher->OutFromRcc();
  switcher->OutFromRcc();
  EXPECT_TRUE(level->IsEqipedMode);
  runtime.advance(2.5);
  expectOnFoot();
  Vector3 parked = car.transform().position();
  // Kinematic holds the parked car in place: two seconds later it has moved less than 0.001.
  EXPECT_TRUE(car.getComponent<Rigidbody>()->isKinematic());
  // Unlike with the level's vehicle, the player is put down about 5 units along +X from the car
  // and not at the car itself.
  EXPECT_NEAR(object("Player").transform().position().x, parked.x + 5.0f, 1.0f);
  runtime.advance(2.0);
  EXPECT_LT(Vector3::distance(car.transform().position(), parked), 1e-3f);

  // Walk back: it can be entered again, and it still has no driver of its own.
  walkTo(parked + Vector3{-2.5f, 0.5f, 0});
  EXPECT_EQ(level->currentItsCar.get(), &car);
  switcher->inRccCar();
  runtime.advance(0.5);
  EXPECT_FALSE(car.getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(controller.aiDriven);
}

TEST_F(SwitchingTest, ACityCarLeavingTheTriggerClearsItAndALatePressRestoresTheOnFootState) {
  walkTo({27, 1, 0});
  ASSERT_TRUE(level->currentItsCar);
  walkTo({0, 1, 0});
  EXPECT_FALSE(level->currentItsCar);
  EXPECT_FALSE(active("HUD/RccIn"));

  switcher->inRccCar();  // the press of the frame the car left: nothing happens
  expectOnFoot();

  walkTo({27, 1, 0});
  // The press is accepted while the car is in reach, but leaving its reach during the wait undoes
  // the switch, and the city car keeps its driver.
  switcher->inRccCar();
  walkTo({0, 1, 0});  // the car is out of reach before the opening wait ends
  runtime.advance(0.5);
  expectOnFoot();
  EXPECT_FALSE(switcher->currentRccVehical);
  EXPECT_TRUE(component<kits::CarController>("CityCar").aiDriven);
}

class HelicopterSwitchingTest : public SwitchingTest {
 protected:
  HelicopterSwitchingTest() { mode = ChangePlayerMode::kHelicopterMode; }
};

TEST_F(HelicopterSwitchingTest, LeavingRunsTheCutSceneAndDropsThePlayerOnTheGroundBelow) {
  switcher->GetIn();
  runtime.advance(1.0);
  object("LevelCar").transform().setPosition({5, 30, 5});  // the player rides up there
  switcher->GetOut();
  // One second in, the cut scene is up and the way back in is still hidden; at five seconds the
  // on-foot state must be back.
  runtime.advance(1.0);
  EXPECT_TRUE(active("HeleCutScene"));
  EXPECT_FALSE(active("HUD/GetIn"));
  runtime.advance(4.0);
  EXPECT_FALSE(active("HeleCutScene"));
  expectOnFoot();
  // The ground box is centred at y = -0.5 and is 1 high, so its top is at 0. Landing at x = 0 and
  // not at the car's 5 shows that the drop is taken from the switcher at (0, 20, 0).
  Vector3 at = object("Player").transform().position();
  EXPECT_NEAR(at.y, 0.0f, 1e-3f);  // on the ground below the switcher
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);

  // Over empty space the player stays where the body last was.
  object("Switcher").transform().setPosition({1000, 20, 0});
  switcher->GetIn();
  runtime.advance(1.0);
  // Kinematic, so gravity cannot pull the car down between reading the position and leaving.
  object("LevelCar").getComponent<Rigidbody>()->setKinematic(true);
  object("LevelCar").transform().setPosition({40, 30, 0});
  runtime.advance(0.1);
  // There is ground under x = 40, yet the player is expected to stay up here: the car's position
  // plays no part in finding the ground.
  Vector3 body = object("Player").transform().position();
  switcher->GetOut();
  runtime.advance(5.0);
  EXPECT_LT(Vector3::distance(object("Player").transform().position(), body), 1e-3f);
}

}  // namespace
}  // namespace bv::test
