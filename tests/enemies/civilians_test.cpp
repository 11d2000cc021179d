// The civilian population: wanderers turning away from what is ahead, spline walkers who run
// from nearby hit volumes, civilians dying from hits and from computer-driven cars, squads
// handed to their captain, and the tactical agents' floating health bar.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/raycastfire.h"
#include "enemies/check_voilance_area.h"
#include "enemies/cutsene_civilian_script.h"
#include "enemies/enemy_health_filler.h"
#include "enemies/papulation_script.h"
#include "enemies/squad_member_setter.h"
#include "enemies_fixture.h"
#include "platform/kits/spline_mover.h"
#include "platform/input/project_config.h"
#include "platform/kits/tactical_health.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bv::enemies::testing {
namespace {

// Stands in for the car kit's AI driver: the pedestrian recognises it by its type name.
class CarAIDriver : public Behaviour {
  BV_COMPONENT(CarAIDriver, Behaviour)
};

class CiviliansTest : public EnemiesTest {
 protected:
  float heading(const Transform& t) {
    // fmod keeps the sign of its first argument, so -90 stays -90 and the next line lifts it to
    // 270. Results lie between 0 and 360.
    float y = std::fmod(t.eulerAngles().y, 360.0f);
    return y < 0 ? y + 360.0f : y;
  }
};

TEST_F(CiviliansTest, AWandererFacingWallsTurnsAQuarterEachFrameUntilTheWayIsClear) {
  buildLevel({30, 0, 30}, 1);
  // Walls north, east and west of the civilian: only south (180 degrees) is open.
  box("North", {0, 1, 2.5f}, {6, 2, 0.5f}, false);
  box("East", {2.5f, 1, 0}, {0.5f, 2, 6}, false);
  box("West", {-2.5f, 1, 0}, {0.5f, 2, 6}, false);
  GameObject& walker = spawn("civilian", {0, 0, 0});
  frames(1);
  const Vector3 tilt = walker.transform().eulerAngles();
  // The quarter turns below can reach exactly 180 only from a heading that is already a multiple
  // of 90.
  EXPECT_NEAR(std::fmod(heading(walker.transform()), 90.0f), 0.0f, 1e-3f);
  float previous = heading(walker.transform());
  for (int frame = 0; frame < 30; ++frame) {
    frames(1);
    const float now = heading(walker.transform());
    // remainder picks the shortest way round: from 270 to 0 the difference is -270, which becomes
    // 90. A plain subtraction would report a quarter turn across north as three quarters.
    const float turned = std::fabs(std::remainder(now - previous, 360.0f));
    ASSERT_TRUE(std::fabs(turned) < 1e-3f || std::fabs(turned - 90.0f) < 1e-3f) << turned;
    previous = now;
  }
  EXPECT_NEAR(heading(walker.transform()), 180.0f, 1e-3f);
  EXPECT_NEAR(walker.transform().eulerAngles().x, 0.0f, 1e-4f);
  // The sideways tilt is compared with the value taken after the first frame, since turning must
  // leave it alone, while the forward tilt has to be zero.
  EXPECT_NEAR(walker.transform().eulerAngles().z, tilt.z, 1e-4f);
}

TEST_F(CiviliansTest, ASplineWalkerRunsWhileAHitVolumeIsNearAndWalksAgainWhenItLeaves) {
  buildLevel({30, 0, 30}, 1);
  GameObject& walker = spawn("civilian_walker", {0, 0, 0});
  auto* mover = walker.getComponent<kits::SplineMover>();
  // The four waypoints form a square of side 20 around the walker, which gives the mover a path to
  // follow.
  for (Vector3 p : {Vector3{-10, 0, -10}, Vector3{10, 0, -10}, Vector3{10, 0, 10}, Vector3{-10, 0, 10}}) {
    GameObject& w = runtime.createObject("Waypoint");
    w.transform().setPosition(p);
    mover->waypoints.emplace_back(&w.transform());
  }
  frames(2);
  EXPECT_FLOAT_EQ(mover->speed, 2.0f);

  GameObject& shooter = runtime.createObject("Soldier");
  GameObject& volume = runtime.createObject("HitVolume", &shooter.transform());
  volume.setTag("HitBox");
  // The volume begins 40 units away, so the unchanged speed checked next shows that its mere
  // existence does not start the run.
  volume.transform().setPosition({0, 1, -40});
  // A kinematic body lets the trigger take part in overlap tests while staying where the test puts
  // it, without falling or being pushed.
  volume.addComponent<Rigidbody>()->setKinematic(true);
  volume.addComponent<SphereCollider>()->setTrigger(true);
  frames(2);
  EXPECT_FLOAT_EQ(mover->speed, 2.0f);
  volume.transform().setPosition(walker.transform().position() + Vector3{0, 1, 0});
  // Frames have to pass after the move, because the walker learns of the overlap from the physics
  // step and not from setPosition.
  frames(2);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kRunSpeed);
  EXPECT_FLOAT_EQ(walker.getComponent<animation::Animator>()->getFloat("vertical"), 4.0f);
  EXPECT_TRUE(walker.getComponent<CheckVoilanceArea>()->isEnterInDanger);
  volume.transform().setPosition({0, 1, -40});
  frames(2);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kWalkSpeed);
  EXPECT_FLOAT_EQ(walker.getComponent<animation::Animator>()->getFloat("vertical"), 0.0f);
}

// The shipped player's shots are heard: a spline walker within earshot runs while the player
// fires, and walks again a little after the last shot. Under the project's layer matrix.
TEST_F(CiviliansTest, AShootingPlayerMakesANearbyWalkerRunUntilTheShotsStop) {
  runtime.service<Physics>().setLayerCollisionMatrix(
      runtime.service<input::ProjectSettings>().config().physics.layerCollisions);
  box("Floor", {0, -0.5f, 0}, {80, 1, 80}, true);
  GameObject* prefab = runtime.prefab("prefabs/player.json");
  ASSERT_NE(prefab, nullptr);
  GameObject& shooter = runtime.instantiate(*prefab, Vector3{0, 0.1f, -8}, Quaternion::identity());
  GameObject& walker = spawn("civilian_walker", {0, 0, 0});
  auto* mover = walker.getComponent<kits::SplineMover>();
  for (Vector3 p : {Vector3{-3, 0, 0}, Vector3{3, 0, 0}}) {
    GameObject& w = runtime.createObject("Waypoint");
    w.transform().setPosition(p);
    mover->waypoints.emplace_back(&w.transform());
  }
  seconds(1.0);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kWalkSpeed);
  raycastfire* gun = nullptr;
  for (raycastfire* firer : shooter.getComponentsInChildren<raycastfire>()) {
    if (firer->isActiveAndEnabled() && firer->gameObject().name() != "MeleeFirer") gun = firer;
  }
  ASSERT_NE(gun, nullptr);
  gun->fire();
  frames(2);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kRunSpeed);
  seconds(1.0);
  gun->fire();
  seconds(1.5);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kRunSpeed);  // 2 s from the last shot
  seconds(1.0);
  EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kWalkSpeed);

  // The volume is no target: a shot from a view above it (mode 2's high camera), aimed down
  // through it, does not hurt the player who fired it.
  Transform* view = shooter.transform().find("Body/MainCamera");
  ASSERT_NE(view, nullptr);
  view->setLocalPosition({0, 7, 0});
  view->setLocalRotation(Quaternion::euler(50, 0, 0));
  frames(1);
  gun->fire();
  frames(2);
  auto* player = shooter.getComponentInChildren<playercontroller>();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->hitpoints, 900.0f);
}

// Under the project's layer matrix the walker's danger area meets only the layers hit volumes
// live on (player, enemies, vehicles, weapons): the city's static colliders and the other
// civilians around it are never paired with it, and a hit volume still makes it run. The area
// is a sensor, not a surface: shots and sight lines pass through it.
TEST_F(CiviliansTest, UnderTheProjectMatrixTheDangerAreaHearsOnlyHitVolumeLayers) {
  runtime.service<Physics>().setLayerCollisionMatrix(
      runtime.service<input::ProjectSettings>().config().physics.layerCollisions);
  buildLevel({30, 0, 30}, 1);
  GameObject& walker = spawn("civilian_walker", {0, 0, 0});
  auto* area = walker.transform().find("DangerArea")->gameObject().getComponent<SphereCollider>();
  ASSERT_TRUE(area && area->isTrigger());
  EXPECT_FALSE(Physics::of(*area).raycast({8, 1, 0}, {-1, 0, 0}, 4.0f));  // into the area
  auto* mover = walker.getComponent<kits::SplineMover>();
  frames(2);
  struct Case {
    const char* layer;
    bool runs;
  } cases[] = {{"Default", false}, {"Ground", false}, {"Civilian", false}, {"Ignore Raycast", false},
               {"Player", true},   {"Enemy", true},   {"Vehicle", true},   {"Weapon", true},
               {"Trigger", true}};
  for (const Case& c : cases) {
    GameObject& volume = runtime.createObject("HitVolume");
    volume.setTag("HitBox");
    volume.setLayer(runtime.service<input::ProjectSettings>().config().nameToLayer(c.layer));
    // Inside the danger area, clear of the walker's own body (which hears any trigger).
    volume.transform().setPosition(walker.transform().position() + Vector3{3, 1, 0});
    volume.addComponent<Rigidbody>()->setKinematic(true);
    volume.addComponent<SphereCollider>()->setTrigger(true);
    frames(2);
    EXPECT_EQ(walker.getComponent<CheckVoilanceArea>()->isEnterInDanger, c.runs) << c.layer;
    volume.transform().setPosition({0, 1, -40});
    frames(2);
    EXPECT_FLOAT_EQ(mover->speed, CheckVoilanceArea::kWalkSpeed) << c.layer;
    runtime.destroyImmediate(&volume);
  }
}

TEST_F(CiviliansTest, CiviliansDieFromTheShotsThatHitThem) {
  buildLevel({30, 0, 30}, 1);
  GameObject& civilian = spawn("civilian", {0, 0, 0});
  // This reference turns empty when the object is destroyed, so it can still be asked about the
  // body after the wait, when the plain C++ reference may no longer be used.
  Ref<GameObject> body(&civilian);
  frames(1);
  civilian.sendMessageUpwards("Damage", 20.0f);
  EXPECT_FALSE(civilian.getComponent<kits::Health>()->isDead());
  // Two hits of 20 are needed: the civilian survives the first and dies at the second.
  civilian.sendMessageUpwards("Damage", 20.0f);
  EXPECT_TRUE(civilian.getComponent<kits::Health>()->isDead());
  seconds(5.2);
  EXPECT_FALSE(body);
}

TEST_F(CiviliansTest, ACutScenePedestrianFallsOnlyUnderAComputerDrivenCar) {
  buildLevel({30, 0, 30}, 1);
  GameObject& pedestrian = spawn("civilian", {0, 0, 0});
  // The wandering script is switched off so that the pedestrian stays under the falling box, and
  // the kinematic body keeps the impact from knocking it away.
  pedestrian.getComponent<PapulationScript>()->setEnabled(false);
  pedestrian.addComponent<Rigidbody>()->setKinematic(true);
  pedestrian.addComponent<CutseneCivilianScript>();
  auto* animator = pedestrian.getComponent<animation::Animator>();

  auto drop = [&](const std::string& name, bool driven) {
    GameObject& car = runtime.createObject(name);
    // The box starts 4 units above the pedestrian and falls under gravity; the 1.5 s below give it
    // time to land.
    car.transform().setPosition({0, 4, 0});
    car.addComponent<Rigidbody>();
    car.addComponent<BoxCollider>()->setSize({1, 1, 1});
    if (driven) {
      GameObject& driver = runtime.createObject("Driver", &car.transform());
      (void)driver;
      // The driver component sits on the car's root, the object that has the rigid body and
      // collider. Besides the names and the child object, it is what sets the second drop apart
      // from the first.
      car.addComponent<CarAIDriver>();
    }
    seconds(1.5);
    // The box is removed at once, so the crate is not in the way when the car drops on the same
    // spot.
    runtime.destroyImmediate(&car);
  };
  drop("Crate", false);
  // The crate's name in the log shows that the contact was noticed, so the next check means the
  // pedestrian ignored it and not that the box missed.
  EXPECT_TRUE(runtime.log().contains("Crate"));
  EXPECT_FALSE(animator->isInState("Dead"));
  drop("TaxiAI", true);
  frames(2);
  EXPECT_TRUE(animator->isInState("Dead"));
}

TEST_F(CiviliansTest, TheSquadSetterHandsItsListToTheCaptain) {
  buildLevel({30, 0, 30}, 1);
  GameObject& lead = runtime.createObject("Leader");
  auto* captain = lead.addComponent<kits::SquadCaptain>();
  GameObject& a = runtime.createObject("A");
  auto* first = a.addComponent<kits::FormationFollower>();
  GameObject& b = runtime.createObject("B");
  auto* second = b.addComponent<kits::FormationFollower>();
  GameObject& setterObject = runtime.createObject("Setter");
  // The setter is kept inactive while its fields are filled, because it hands over the list when
  // it is activated. Activated earlier, it would have neither captain nor members to work with.
  setterObject.setActive(false);
  auto* setter = setterObject.addComponent<SquadMemberSetter>();
  setter->captain = captain;
  // The list is deliberately in the opposite order to creation: second gets slot 0 and first gets
  // slot 1, so slots follow the list.
  setter->squadMembers = {second, first};
  setterObject.setActive(true);
  ASSERT_EQ(captain->squadMembers.size(), 2u);
  EXPECT_EQ(second->slot(), 0);
  EXPECT_EQ(first->slot(), 1);
  EXPECT_EQ(first->captain(), captain);
}

TEST_F(CiviliansTest, ATacticalAgentsBarFollowsItsHealthAndHidesWhenEmpty) {
  buildLevel({30, 0, 30}, 1);
  GameObject& agent = runtime.createObject("Trooper");
  agent.setActive(false);
  auto* health = agent.addComponent<kits::Health>();
  // The health is set while the agent is inactive, so the bar takes 80 as its full value when it
  // starts up.
  health->health = 80;
  auto* filler = agent.addComponent<EnemyHealthFiller>();
  filler->setEnabled(false);  // it makes sure it is enabled
  agent.setActive(true);
  frames(1);
  ASSERT_TRUE(filler->HealthCanves);
  EXPECT_TRUE(filler->enabled());
  EXPECT_NEAR(filler->HealthCanves->transform().localPosition().y, 2.12f, 1e-5f);
  EXPECT_EQ(filler->starting_HP, 80.0f);
  agent.sendMessageUpwards("Damage", 20.0f);
  // The fill is the current share of the starting health: 80 - 20 leaves 60, and 60 / 80 is 0.75.
  EXPECT_NEAR(filler->healthFillHUD->fillAmount(), 0.75f, 1e-5f);
  EXPECT_EQ(filler->current_Hp, 60.0f);
  // The bar faces the main camera.
  frames(1);
  const Vector3 toCamera = (Vector3{0, 10, -30} - filler->HealthCanves->transform().position()).normalized();
  // Both vectors have length one, so the dot product is the cosine of the angle between them;
  // above 0.99 means within about 8 degrees.
  EXPECT_GT(Vector3::dot(filler->HealthCanves->transform().forward(), toCamera), 0.99f);
  // This hit takes exactly the 60 that are left, which tests the hiding at zero itself.
  agent.sendMessageUpwards("Damage", 60.0f);
  EXPECT_FALSE(filler->HealthCanves->activeSelf());
}

}  // namespace
}  // namespace bv::enemies::testing
