// Mission scripts and the triggers that drive them, with real trigger volumes: mission chains,
// gates and checkpoints, the finish line, chases, pick-ups and the free-mode calls.

#include <gtest/gtest.h>

#include "level/check_distance.h"
#include "level/free_mode_call_system.h"
#include "level/levels_script.h"
#include "level/links/ai_car_driver.h"
#include "level/check_enemy_car_cross_trigger.h"
#include "level/check_enemy_car_cross_trigger_for_check_points.h"
#include "level/check_point_level_complete.h"
#include "level/collect_coin.h"
#include "level/gun_pick_up.h"
#include "level/last_path_trigger.h"
#include "level/next_misson.h"
#include "level/pickup_spawner.h"
#include "level_fixture.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/screen_fader.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/canvas_group.h"

namespace bv::test {
namespace {

// A vehicle's AI driver as the missions see it.
class AiDriverDouble : public Behaviour, public AiCarDriver {
  // Its presence on a vehicle is what tells the AI's traffic from the player's own: a van that
  // carries it passes gates and the finish without counting, even with the tag Bike.
  BV_COMPONENT(AiDriverDouble, Behaviour)
 public:
  // Starts as true, so a false seen later can only come from a setDriving(false) call.
  bool driving = true;
  void setDriving(bool on) override { driving = on; }
};

// The player's weapon inventory, under the name the pick-ups look for.
class weaponselector : public Behaviour {
  BV_COMPONENT(weaponselector, Behaviour)
 public:
  std::vector<int> picked;
  void selectPickedWeapons(int index) { picked.push_back(index); }
  static void reflect(TypeBuilder<weaponselector>& t) {
    // Registers the method under its name, so that code which knows the inventory only by name can
    // find and call it.
    t.method("selectPickedWeapons", &weaponselector::selectPickedWeapons);
  }
};

// Only the first child, O0, starts active; the others wait for the script to open them. The group
// itself is inactive unless asked otherwise, and with 0 children it is just an empty object to
// switch on and off.
Json group(const std::string& name, int children, bool active = false) {
  Json g = {{"name", name}, {"active", active}, {"children", Json::array()}};
  for (int n = 0; n < children; ++n) {
    g["children"].push_back({{"name", "O" + std::to_string(n)}, {"active", n == 0}});
  }
  return g;
}

Json pages(std::initializer_list<const char*> texts) {
  Json list = Json::array();
  for (const char* t : texts) list.push_back({{"name", t}, {"discription", t}});
  return list;
}

// The scene's level 1 content object.
Json& levelOne(Json& scene) {
  // Returns a reference into the scene data, so edits made through it change the scene that is
  // about to be loaded. A scene without Levels throws, which keeps a test from running on unedited
  // data.
  for (Json& root : scene["objects"]) {
    if (root["name"] == "Levels") return root["children"][0];
  }
  throw std::logic_error("no Levels in the test scene");
}

// Level 1 of the test scene with two missions of three objectives each; the second one has
// waypoint markers.
void twoMissions(Json& scene, Json&) {
  Json& l1 = levelOne(scene);
  l1["children"].push_back(group("M1", 3));
  l1["children"].push_back(group("M2", 3));
  l1["children"].push_back(group("P2", 0));
  // This replaces the component list of the level object. The count of 2 given here differs from
  // the three children of each mission, so the 3 seen once a mission starts must come from the
  // children. CutsceneTime keeps the introduction open for 1 s.
  l1["components"] = Json::array({Json{
      {"type", "LevelsScript"},
      {"currentMissionObjectives", 2},
      {"CutsceneTime", 1.0},
      {"missionsDetail",
       Json::array({Json{{"mission", "Levels/L1/M1"}, {"missionDiscription", pages({"first"})}},
                    Json{{"mission", "Levels/L1/M2"}, {"missionPoints", "Levels/L1/P2"},
                         {"missionDiscription", pages({"second", "more"})}}})}}});
}

class MissionTest : public LevelTest {
 protected:
  // Dereferences without a check, so it may be used only while a script is present; Instance gives
  // null when there is none, as at the end of a free-mode mission.
  LevelsScript& script() { return *LevelsScript::Instance(runtime()); }
  // A kinematic ball that sets triggers off where it is moved.
  GameObject& mover(const std::string& name, const std::string& tag, Vector3 at) {
    GameObject& o = runtime().createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>();
    // The body is what lets the physics report contacts with the triggers, and being kinematic it
    // stays where the test puts it. A test that wants to see a vehicle stopped has to turn this
    // off first.
    o.addComponent<Rigidbody>()->setKinematic(true);
    return o;
  }
  // Builds a box reaching 1 unit to each side of `at`, which is a world position even under a
  // parent. The component under test goes on last, when the collider is already a trigger.
  template <class T>
  T& trigger(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    GameObject& o = runtime().createObject(name, parent);
    o.transform().setPosition(at);
    auto* box = o.addComponent<BoxCollider>();
    box->setSize({2, 2, 2});
    box->setTrigger(true);
    return *o.addComponent<T>();
  }
  // The object jumps and does not sweep, so volumes between the two places are not touched. The
  // three frames give the physics time to notice the new overlap and call the triggers.
  void moveTo(GameObject& o, Vector3 at) {
    o.transform().setPosition(at);
    runtime().advanceFrames(3);
  }
  // The player gets into `vehicle` as the switcher does it: the vehicle comes to the body, and
  // the player's root rides hidden below it.
  void board(GameObject& vehicle) {
    // Both objects are looked up before the root changes parent, because their paths through
    // PlayerRoot stop being valid then. Boarding twice in one load would therefore not find them.
    // The body lies under the root and is hidden along with it.
    GameObject& body = *object("PlayerRoot/PlayerMain/Body");
    body.setTag("Player");
    vehicle.transform().setPosition(body.transform().position());
    GameObject& root = *object("PlayerRoot/PlayerMain");
    root.transform().setParent(&vehicle.transform());
    root.setActive(false);
  }
};

TEST_F(MissionTest, MissionsRunInOrderWithTheirOwnCountsAndTheLastOneWinsTheLevel) {
  load(1, 1, twoMissions);
  EXPECT_EQ(level().Objectives, 2);  // the scene's count until the first mission starts
  runtime().advance(0.05);
  EXPECT_TRUE(active("Panels/Instructions"));
  EXPECT_EQ(text("Panels/Instructions/Text"), "first");
  EXPECT_EQ(script().currentMissionObjectives, 3);
  EXPECT_TRUE(active("Levels/L1/M1"));
  runtime().advance(1.0);  // the introduction closes by itself
  EXPECT_FALSE(active("Panels/Instructions"));

  // The first mission has three objectives, so two completions leave it running and the third
  // starts the second mission, whose count begins again at 3.
  script().OnMissionObjectiveComplete();
  script().OnMissionObjectiveComplete();
  EXPECT_EQ(script().currentMission, 0);
  script().OnMissionObjectiveComplete();
  EXPECT_EQ(script().currentMission, 1);
  EXPECT_EQ(script().currentMissionObjectives, 3);
  EXPECT_TRUE(active("Levels/L1/M2") && active("Levels/L1/P2"));
  EXPECT_EQ(text("Panels/Instructions/Text"), "second");

  // Objectives appear one after the other in child order.
  EXPECT_FALSE(active("Levels/L1/M2/O1"));
  // Each NextObjectiveOn call also counts one objective as done. M2 has three, so the first call
  // opens O1, the second opens O2, and the third finds nothing left to open and ends the mission.
  script().NextObjectiveOn(false);
  EXPECT_TRUE(active("Levels/L1/M2/O1"));
  EXPECT_FALSE(active("Levels/L1/M2/O2"));
  script().NextObjectiveOn(true);
  EXPECT_TRUE(active("Levels/L1/M2/O2"));
  // Hides only the waypoint markers; the mission goes on and the level is not yet won.
  script().OffMissionPoints();
  EXPECT_FALSE(active("Levels/L1/P2"));
  EXPECT_FALSE(level().isComplete);
  script().NextObjectiveOn(false);
  // Finishing the last mission brings the level's own count from 2 to 0 and starts the win. From
  // there the usual delay applies, hence the 0.8 s before the unlock is read.
  EXPECT_EQ(level().Objectives, 0);
  EXPECT_TRUE(level().isComplete);
  runtime().advance(0.8);
  EXPECT_EQ(key("UnlockLevels0"), 2);
}

TEST_F(MissionTest, GunmanKillCountsTwoSecondsLaterAndAScriptWithoutMissionsIsHarmless) {
  load(1, 1, twoMissions);
  // Runs past the 1 s introduction, so the first mission is under way before the kill.
  runtime().advance(1.1);
  script().EnemyKilled();
  // The two checks stand at 1.9 s and 2.1 s after the kill, on either side of the two seconds.
  runtime().advance(1.9);
  EXPECT_EQ(script().currentMissionObjectives, 3);
  runtime().advance(0.2);
  EXPECT_EQ(script().currentMissionObjectives, 2);

  load(1, 1, [](Json& scene, Json&) {
    // A script with no missionsDetail must neither open an introduction nor take its empty list
    // for a finished one and win the level.
    levelOne(scene)["components"] = Json::array({Json{{"type", "LevelsScript"}}});
  });
  runtime().advance(6.0);
  EXPECT_FALSE(active("Panels/Instructions"));
  EXPECT_FALSE(level().isComplete);
}

TEST_F(MissionTest, GateOpensCheckpointsThePlayerCrossesThenTheFinishLineWins) {
  load(1, 1);
  settings().setInt("UnlockLevels0", 1);
  auto& gate = trigger<CheckEnemyCarCrossTrigger>("Gate", {0, 0, 20});
  // The markers sit 4 units to either side of the gate, so an object at x = 0 touches the gate
  // alone and one at x = 4 only this marker.
  auto& marker = trigger<CheckEnemyCarCrossTriggerForCheckPoints>("Marker", {4, 0, 20}, &gate.transform());
  marker.isChild = true;
  trigger<CheckEnemyCarCrossTriggerForCheckPoints>("Marker2", {-4, 0, 20}, &gate.transform()).isChild = true;
  // Both markers start closed; the one created second is child 1 of the gate.
  marker.gameObject().setActive(false);
  gate.transform().getChild(1)->gameObject().setActive(false);
  GameObject& van = mover("Van", "Bike", {0, 0, 0});
  van.addComponent<AiDriverDouble>();
  // The van starts about 11.2 units from the player's body at (10, 0, 5), near enough to be caught
  // at once with the default distance. With 1 it can drive through the gate without ending the
  // chase.
  van.addComponent<CheckDistance>()->Dis = 1.0f;
  GameObject& bike = mover("Bike", "Bike", {50, 0, 0});
  runtime().advanceFrames(2);

  moveTo(bike, {4, 0, 20});  // the player first: the marker is not open yet
  EXPECT_FALSE(marker.gameObject().activeSelf());
  // The AI's van opens the gate: the gate's collider goes off and the markers come on for the
  // player.
  moveTo(van, {0, 0, 20});
  EXPECT_FALSE(gate.getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(marker.gameObject().activeSelf());
  // The van is taken away, and the bike leaves and returns, so that its crossing is a fresh entry
  // into a marker that is now open. The crossing closes that marker and turns the gate's collider
  // back on.
  moveTo(van, {0, 0, 60});
  moveTo(bike, {50, 0, 0});
  moveTo(bike, {4, 0, 20});
  EXPECT_FALSE(marker.gameObject().activeSelf());  // crossed
  EXPECT_TRUE(gate.getComponent<BoxCollider>()->enabled());

  auto& finish = trigger<CheckPointLevelComplete>("Finish", {0, 0, 80});
  finish.PlayerBike = &bike;
  // The bike was created kinematic, so it is made dynamic here for the check to show that the
  // finish stops it. Without gravity it does not fall during the frames in between.
  bike.getComponent<Rigidbody>()->setKinematic(false);
  bike.getComponent<Rigidbody>()->setUseGravity(false);
  // The rider, tagged Player, crosses the line while the bike stands elsewhere; the finish stops
  // the bike it was given in PlayerBike.
  GameObject& rider = mover("Rider", "Player", {0, 0, 70});
  runtime().advanceFrames(2);
  moveTo(rider, {0, 0, 80});
  EXPECT_TRUE(bike.getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(level().isComplete);
  runtime().advance(0.8);
  EXPECT_EQ(key("UnlockLevels0"), 2);
}

TEST_F(MissionTest, AnyVehicleThePlayerRidesPassesGatesAndTheFinishButAnAisCarNever) {
  load(1, 1);
  settings().setInt("UnlockLevels0", 1);
  GameObject& next = runtime().createObject("NextGate");
  next.setActive(false);
  trigger<NextMisson>("Gate", {0, 0, 40}).onNextCheckPoint = &next;
  trigger<CheckPointLevelComplete>("Finish", {0, 0, 80});  // no level's vehicle set
  GameObject& van = mover("Van", "Bike", {50, 0, 0});  // driven by the AI, tagged as bikes are
  van.addComponent<AiDriverDouble>();
  GameObject& car = mover("Car", "Untagged", {-50, 0, 0});  // a car, as yet empty
  runtime().advanceFrames(2);
  // Neither may count: the van is tagged like a bike but has an AI driver, and the car has nobody
  // in it.
  for (GameObject* passer : {&van, &car}) {
    moveTo(*passer, {0, 0, 40});
    moveTo(*passer, {0, 0, 80});
  }
  EXPECT_FALSE(next.activeSelf());
  EXPECT_FALSE(level().isComplete);

  // The player gets in: the root rides hidden below the car, which now counts.
  moveTo(car, {-50, 0, 0});
  // Boarding also moves the car to the body at (10, 0, 5), clear of both volumes, so the two moves
  // that follow are new entries.
  board(car);
  moveTo(car, {0, 0, 40});
  EXPECT_TRUE(next.activeSelf());
  car.getComponent<Rigidbody>()->setKinematic(false);
  car.getComponent<Rigidbody>()->setUseGravity(false);
  moveTo(car, {0, 0, 80});
  EXPECT_TRUE(level().isComplete);
  EXPECT_TRUE(car.getComponent<Rigidbody>()->isKinematic()) << "the vehicle that crossed stops";
}

TEST_F(MissionTest, ChaseWithNoLevelVehicleSetIsCaughtByTheVehicleThePlayerRides) {
  load(1, 1);
  GameObject& van = mover("Van", "Bike", {0, 0, 100});
  van.addComponent<AiDriverDouble>();
  auto* chase = van.addComponent<CheckDistance>();
  GameObject& car = runtime().createObject("Car");
  runtime().advanceFrames(2);
  board(car);
  // The van is at 100, so the car is 30 away here and still too far; at 85 the gap is 15 and the
  // chase ends. PlayerBike is left unset, so the distance has to be taken from the vehicle the
  // hidden player root hangs under.
  car.transform().setPosition({0, 0, 70});
  runtime().advanceFrames(1);
  EXPECT_FALSE(chase->isout);
  car.transform().setPosition({0, 0, 85});
  runtime().advanceFrames(1);
  EXPECT_TRUE(chase->isout);
}

TEST_F(MissionTest, ChaseLostWhenTheVehicleReachesTheEndOfItsPath) {
  load(1, 1);
  trigger<LastPathTrigger>("End", {0, 0, 100});
  // The tag EndGame is what this van has in place of Bike. The level is lost as soon as it enters
  // the end volume, while the failure panel follows only after a delay.
  GameObject& van = mover("Van", "EndGame", {0, 0, 90});
  runtime().advanceFrames(2);
  moveTo(van, {0, 0, 100});
  EXPECT_TRUE(game().isLoose());
  runtime().advance(0.8);
  EXPECT_TRUE(active("Panels/LevelFailed"));
}

TEST_F(MissionTest, ChaseCaughtWithinTheDistanceStopsTheVehicleAndShowsTheGangsters) {
  load(1, 1);
  GameObject& gangsters = runtime().createObject("Gangsters");
  runtime().createObject("G1", &gangsters.transform()).setActive(false);
  // The body stands at (10, 0, 5), so the van is about 22.4 away at z = 25 and 14.1 away at z =
  // 15, one beyond the catch distance and one within it.
  GameObject& van = mover("Van", "Bike", {0, 0, 25});
  auto* driver = van.addComponent<AiDriverDouble>();
  auto* chase = van.addComponent<CheckDistance>();
  chase->Gangsters = &gangsters;
  runtime().advanceFrames(2);
  // The test never sets Player; the component has found the player's root by itself in the first
  // frames.
  EXPECT_EQ(chase->Player.get(), &object("PlayerRoot/PlayerMain")->transform());
  EXPECT_FALSE(chase->isout);

  van.transform().setPosition({0, 0, 15});
  runtime().advanceFrames(1);
  EXPECT_TRUE(chase->isout);
  // The stop and the gangsters come with the hand-over under the fade and not at the moment isout
  // turns true, so they are checked after it. An alpha of 0 shows that the screen has cleared
  // again.
  runtime().advance(0.6);  // faded out, the hand-over, faded in
  EXPECT_FALSE(driver->driving);
  EXPECT_TRUE(van.getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(active("Gangsters/G1"));
  EXPECT_EQ(runtime().service<kits::ScreenFader>().alpha(), 0.0f);
}

TEST_F(MissionTest, ChaseIsCaughtByThePlayersWalkingBodyNotItsStandingRoot) {
  load(1, 1);
  GameObject& van = mover("Van", "Bike", {0, 0, 60});
  van.addComponent<AiDriverDouble>();
  auto* chase = van.addComponent<CheckDistance>();
  runtime().advanceFrames(2);
  EXPECT_FALSE(chase->isout);
  // Only the body moves, from about 56 units away to 15, while its root stays put. Measuring from
  // the root would miss this catch.
  object("PlayerRoot/PlayerMain/Body")->transform().setPosition({0, 0, 45});
  runtime().advanceFrames(1);
  EXPECT_TRUE(chase->isout);
}

TEST_F(MissionTest, PureChaseEndsTheMissionThreeSecondsAfterTheCatch) {
  load(1, 1, twoMissions);
  runtime().advance(1.1);
  // Set on the running script before the chase component exists, so that the catch finds it
  // already in place.
  script().isOnlyChase = true;
  GameObject& banner = runtime().createObject("Busted");
  banner.setActive(false);
  level().bustured = &banner;
  GameObject& traffic = runtime().createObject("Traffic");
  // About 11.2 units from the body, so the chase is caught as soon as it starts to check.
  GameObject& van = mover("Van", "Bike", {0, 0, 10});
  van.transform().setParent(&traffic.transform());
  runtime().createObject("Other", &traffic.transform());
  van.addComponent<CheckDistance>();
  runtime().advance(0.3);
  EXPECT_TRUE(banner.activeSelf());
  // Traffic had two children, the van and Other; after the catch one is left.
  EXPECT_EQ(traffic.transform().childCount(), 1);
  runtime().advance(3.0);
  EXPECT_FALSE(banner.activeSelf());
  // The catch ends the whole mission, although none of its three objectives was completed one by
  // one.
  EXPECT_EQ(script().currentMission, 1);
  runtime().advance(3.1);
  EXPECT_EQ(runtime().find("Van"), nullptr);
}

TEST_F(MissionTest, FlyingThePlayerCatchesWithinSeventyOfTheLevelsVehicle) {
  load(6, 1);
  // With the player's root off, only the helicopter in PlayerBike is left to measure from. It
  // stands at the origin, so 75 is out of reach and 65 is within the 70 used when flying.
  object("PlayerRoot/PlayerMain")->setActive(false);
  GameObject& heli = runtime().createObject("Heli");
  GameObject& van = mover("Van", "Bike", {0, 0, 75});
  auto* chase = van.addComponent<CheckDistance>();
  chase->PlayerBike = &heli.transform();
  runtime().advanceFrames(2);
  EXPECT_FALSE(chase->isout);
  van.transform().setPosition({0, 0, 65});
  runtime().advanceFrames(1);
  EXPECT_TRUE(chase->isout);
}

TEST_F(MissionTest, CoinCountsOnceAndGunsJoinTheInventory) {
  load(1, 1);
  trigger<CollectCoin>("Coin", {0, 0, 10});
  GameObject& player = mover("Player", "Player", {0, 0, 0});
  // The inventory sits on a child of the object that touches the gun, so the pick-up has to look
  // below that object as well.
  GameObject& hands = runtime().createObject("Hands", &player.transform());
  auto* weapons = hands.addComponent<weaponselector>();
  auto& gun = trigger<GunPickUp>("Gun", {0, 0, 20});
  gun.index = 4;
  runtime().advanceFrames(2);
  moveTo(player, {0, 0, 10});
  // Leaving and coming back would enter the coin's volume a second time; the count must stay at 1.
  moveTo(player, {0, 0, 0});
  moveTo(player, {0, 0, 10});
  EXPECT_EQ(level().coins, 1);
  moveTo(player, {0, 0, 20});
  EXPECT_EQ(weapons->picked, (std::vector<int>{4}));
  EXPECT_EQ(runtime().find("Gun"), nullptr);
  win();
  // The win's 500 plus the single coin, which shows that the picked coin reaches the stored
  // balance.
  EXPECT_EQ(key("Coins"), 501);
}

TEST_F(MissionTest, SpawnerUsesItsIndexOrARandomOneWhenItIsOutOfRange) {
  load(1, 1);
  GameObject& templates = runtime().createObject("Templates");
  // The inactive parent keeps the templates out of the count below, which asks for
  // activeInHierarchy, so only spawned copies are counted.
  templates.setActive(false);
  auto* spawner = runtime().createObject("Enemy").addComponent<PickupSpawner>();
  spawner->transform().setPosition({3, 0, 3});
  for (const char* name : {"Ammo", "Health", "Grenade"}) {
    spawner->pickups.emplace_back(&runtime().createObject(name, &templates.transform()));
  }
  spawner->isRandom = false;
  spawner->pickupIndex = 1;
  spawner->SpawnPickup();
  spawner->SpawnPickup();
  int health = 0;
  // The comparison yields 0 or 1 and is added as a number. Copies are expected to keep the plain
  // name of their template.
  for (GameObject* o : runtime().objectsInScenes()) health += o->name() == "Health" && o->activeInHierarchy();
  EXPECT_EQ(health, 2);
  // With three pickups the valid indexes are 0 to 2. For 7 the spawner picks one of these at
  // random, although isRandom is false, and writes it back to pickupIndex.
  spawner->pickupIndex = 7;
  spawner->SpawnPickup();
  EXPECT_GE(spawner->pickupIndex, 0);
  EXPECT_LT(spawner->pickupIndex, 3);
}

// ---- free mode

class FreeModeTest : public MissionTest {
 protected:
  // The templates lie under an inactive parent, so their scripts do not run in place; an accepted
  // call starts a copy. Each has a single objective, so one completion finishes its mission, and
  // its text is its own name, which missionShown reads back.
  void SetUp() override {
    load(4, 1, [](Json& scene, Json&) {
      Json templates = {{"name", "Templates"}, {"active", false}, {"children", Json::array()}};
      for (const char* name : {"T0", "T1"}) {
        Json t = {{"name", name},
                  {"children", Json::array({group("M", 1, false)})},
                  {"components", Json::array({Json{{"type", "LevelsScript"}, {"CutsceneTime", 1.0},
                                                   {"missionsDetail", Json::array({Json{
                                                       {"mission", std::string("Templates/") + name + "/M"},
                                                       {"missionDiscription", pages({name})}}})}}})}};
        templates["children"].push_back(t);
      }
      scene["objects"].push_back(templates);
      scene["objects"].push_back(
          {{"name", "Phone"},
           {"children", Json::array({Json{{"name", "CallUI"}, {"active", false}}})},
           {"components", Json::array({Json{{"type", "FreeModeCallSystem"}, {"CallUI", "Phone/CallUI"},
                                            {"missions", Json::array({Json{{"mission", "Templates/T0"}},
                                                                      Json{{"mission", "Templates/T1"}}})}}})}});
    });
    calls = FreeModeCallSystem::Instance(runtime());
    // A fatal check, because the tests use this pointer without looking at it again; a failure
    // here skips the test body.
    ASSERT_NE(calls, nullptr);
    level().HideInGameInstruction2();  // the player closes the introduction
  }
  bool callShown() { return active("Phone/CallUI"); }
  // The running mission copy's text on the panel names its template.
  std::string missionShown() { return text("Panels/Instructions/Text"); }
  FreeModeCallSystem* calls = nullptr;
};

TEST_F(FreeModeTest, DeclinedCallComesBackTenSecondsLaterAndAcceptedOnesCycleTheTemplates) {
  const int first = calls->r;
  // The checks stand at 9.5 s and 10.1 s after the introduction was closed, on either side of the
  // ten-second wait.
  runtime().advance(9.5);
  EXPECT_FALSE(callShown());
  runtime().advance(0.6);
  EXPECT_TRUE(callShown());
  EXPECT_EQ(object("HUD/Controls")->getComponent<ui::CanvasGroup>()->alpha(), 0.0f);

  calls->CallDecline();
  EXPECT_FALSE(callShown());
  runtime().advance(10.1);
  EXPECT_TRUE(callShown());

  calls->callAccepted();
  EXPECT_FALSE(callShown());
  EXPECT_TRUE(level().isInMission);
  EXPECT_TRUE(logged("Free_Mode_MissionStart1"));
  EXPECT_FALSE(active("Markers"));
  runtime().advance(0.1);
  // Either template may come first, so the start is read beforehand and the text expected here
  // follows from it.
  EXPECT_EQ(missionShown(), first == 0 ? "T0" : "T1");

  // Long enough for three calls if the wait were still running during a mission.
  runtime().advance(30.0);  // no call while the mission runs
  EXPECT_FALSE(callShown());

  LevelsScript::Instance(runtime())->OnMissionObjectiveComplete();
  // The number in these events is the running FreeModeCount: 1 at the first start, 2 at its
  // completion, and the 3 it then holds appears in the next start.
  EXPECT_TRUE(logged("Free_Mode_Mission_Complete2"));
  EXPECT_EQ(game().FreeModeCount, 3);
  EXPECT_TRUE(active("Markers"));
  EXPECT_TRUE(active("Panels/FreeModePopUp"));
  // The copy is still there when its mission completes and goes with the next frame, so a script
  // reference must not be kept across this point.
  runtime().advanceFrames(1);
  EXPECT_EQ(LevelsScript::Instance(runtime()), nullptr);  // the copy removed itself
  EXPECT_FALSE(level().isComplete);  // free mode goes on

  level().HideInGameInstruction2();
  runtime().advance(10.1);
  ASSERT_TRUE(callShown());
  calls->callAccepted();
  runtime().advance(0.1);
  // The second accepted call must bring the template that did not come first, whichever that was.
  EXPECT_EQ(missionShown(), first == 0 ? "T1" : "T0");
  EXPECT_TRUE(logged("Free_Mode_MissionStart3"));
}

}  // namespace
}  // namespace bv::test
