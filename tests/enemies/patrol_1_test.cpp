// The patrol guard: its loop of points, the chase, attack and give-up distances, hits from
// hit volumes and head or leg colliders, and death.

#include "enemies/patrol_1.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/set_auto_aim.h"
#include "enemies_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bv::enemies::testing {
namespace {

// Drives a guard spawned from its prefab through patrol, chase, attack and death by moving the
// player or hit objects, advancing frames and reading back the guard's fields. Each test builds
// the level first, because guards walk on its mesh and measure their distance to its player.
// Fields such as the start index or starting health are set before the first frame, while direct
// hits come after the guard has run.
class GuardTest : public EnemiesTest {
 protected:
  // Returned before a frame has run, so a caller can still change starting values. Points are
  // appended in route order; an empty route adds none.
  Patrol_1& guard(Vector3 at, std::vector<Vector3> route = {}) {
    Patrol_1& g = *spawn("guard", at).getComponent<Patrol_1>();
    for (Vector3 p : route) {
      GameObject& marker = runtime.createObject("Point");
      marker.transform().setPosition(p);
      g.points.emplace_back(&marker.transform());
    }
    return g;
  }
  // A kinematic trigger sphere tagged `tag`, below a parent tagged `parentTag`.
  GameObject& hitVolume(Vector3 at, const std::string& tag, const std::string& parentTag) {
    GameObject& owner = runtime.createObject("Owner");
    owner.setTag(parentTag);
    GameObject& volume = runtime.createObject("Volume", &owner.transform());
    volume.setTag(tag);
    volume.transform().setPosition(at);
    // Kinematic, so gravity leaves the volume where a test puts it, while the body still lets its
    // trigger report overlaps.
    volume.addComponent<Rigidbody>()->setKinematic(true);
    auto* sphere = volume.addComponent<SphereCollider>();
    sphere->setRadius(0.3f);
    sphere->setTrigger(true);
    return volume;
  }
  float barWidth(Patrol_1& g) { return g.HEALTHbAR->localScale().x; }
};

TEST_F(GuardTest, PatrolsItsPointsInOrderFromAWrappedStartIndex) {
  // The player stands 45 units from the guard, too far to interrupt the patrol.
  buildLevel({0, 0, -35}, 1);
  Patrol_1& g = guard({0, 0, 10}, {{-8, 0, 10}, {8, 0, 10}, {0, 0, 20}});
  g.destPoint = 5;  // past the end: wrapped to 2
  std::vector<int> heading;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    frames(1);
    if (g.AIState != State::Run) continue;
    // destPoint has already moved on to the next point, so the current target is one behind it:
    // adding 2 modulo 3 steps back without going negative. With destPoint 0 the guard is heading
    // for 2.
    const int towards = (g.destPoint + 2) % 3;
    if (heading.empty() || heading.back() != towards) heading.push_back(towards);
  }
  ASSERT_GE(heading.size(), 4u);
  EXPECT_EQ(std::vector<int>(heading.begin(), heading.begin() + 4), (std::vector<int>{2, 0, 1, 2}));
  EXPECT_FLOAT_EQ(g.agent->speed(), Patrol_1::kPatrolSpeed);
  EXPECT_FALSE(g.agent->autoBraking());
  EXPECT_TRUE(animatorBool(g.gameObject(), "Walk"));
}

TEST_F(GuardTest, SeesChasesAndShootsThenKeepsAttackingInTheMarginAndGivesUpFarAway) {
  buildLevel({0, 0, -30}, 1);
  Patrol_1& g = guard({0, 0, 10}, {{-5, 0, 10}, {5, 0, 10}});
  frames(5);
  EXPECT_EQ(g.AIState, State::Run);

  movePlayer({0, 0, -6});  // 16 units: closer than StartChaseDistance 20
  frames(3);
  EXPECT_EQ(g.AIState, State::Chase);
  EXPECT_FLOAT_EQ(g.agent->speed(), g.ChaseSpeed);
  EXPECT_FLOAT_EQ(g.agent->stoppingDistance(), g.AttackRange);
  EXPECT_TRUE(animatorBool(g.gameObject(), "Run"));

  // It runs at the player, who walks up to it.
  frames(30);
  const float chased = g.transform().position().z;
  EXPECT_LT(chased, 9.0f);
  movePlayer({0, 0, chased - 8});
  for (int i = 0; i < 60 && g.AIState != State::Attack; ++i) frames(1);
  ASSERT_EQ(g.AIState, State::Attack);
  frames(2);
  EXPECT_TRUE(animatorBool(g.gameObject(), "Shoot"));
  EXPECT_TRUE(animatorBool(g.gameObject(), "IsAttack"));
  EXPECT_FALSE(animatorBool(g.gameObject(), "IsMove"));

  // Between AttackRange and AttackRange + 1 (measured to the player's root, 2 units below
  // the body) it keeps attacking.
  auto behind = [&](float distance) {
    const Vector3 at = g.transform().position();
    movePlayer({at.x, 0, at.z - std::sqrt(distance * distance - 4.0f)});
  };
  behind(g.AttackRange + 0.5f);
  frames(2);
  EXPECT_EQ(g.AIState, State::Attack);
  // Beyond that it chases again.
  behind(g.AttackRange + 3.0f);
  frames(2);
  EXPECT_EQ(g.AIState, State::Chase);
  EXPECT_FALSE(animatorBool(g.gameObject(), "Shoot"));
  // Far beyond LoseDistance it gives up and patrols again.
  movePlayer({0, 0, 300});
  frames(2);
  EXPECT_EQ(g.AIState, State::Run);
  EXPECT_FLOAT_EQ(g.agent->stoppingDistance(), 0.0f);
}

TEST_F(GuardTest, HitVolumesAndHeadOrLegCollidersHurtButNotAnotherEnemysVolumes) {
  buildLevel({0, 0, -35}, 1);
  Patrol_1& g = guard({0, 0, 10});
  frames(2);
  // Both volumes start 4 or more units away, so moving one onto the guard is a fresh entry.
  GameObject& friendly = hitVolume({0, 1, 14}, "Hitbox", "Enemy");
  GameObject& hostile = hitVolume({3, 1, 14}, "Hitbox", "Untagged");
  friendly.transform().setPosition({0, 1, 10});
  frames(3);
  EXPECT_EQ(g.health, 100.0f);
  hostile.transform().setPosition({0, 1, 10.2f});
  frames(3);
  // One point for the entry, although the volume stays inside for several frames.
  EXPECT_EQ(g.health, 99.0f);

  // A falling head collider.
  GameObject& head = runtime.createObject("Rock");
  head.setTag("Head");
  head.transform().setPosition({0, 4, 10});
  // Not kinematic and not a trigger: the rock falls and hits as a solid collision, unlike the
  // volumes above.
  head.addComponent<Rigidbody>();
  head.addComponent<SphereCollider>()->setRadius(0.3f);
  seconds(1.5);
  EXPECT_EQ(g.health, 98.0f);
  // Health 98 of 100 shows as 0.98 less 0.05.
  EXPECT_NEAR(barWidth(g), 0.93f, 1e-5f);
}

TEST_F(GuardTest, AHundredHitsKillWithTheBarEmptyFromFivePercentAndAnAfterDeathBody) {
  buildLevel({0, 0, -35}, 1);
  Patrol_1& g = guard({0, 0, 10});
  GameObject& corpse = runtime.createObject("Corpse");
  corpse.setActive(false);
  g.AfterDeath = &corpse;
  frames(2);
  for (int hit = 0; hit < 95; ++hit) g.OnHit();
  frames(1);
  EXPECT_NEAR(barWidth(g), 0.0f, 1e-6f);  // 5 % health: empty already
  EXPECT_FALSE(g.isDead);
  for (int hit = 0; hit < 5; ++hit) g.OnHit();
  EXPECT_TRUE(g.isDead);
  EXPECT_FALSE(g.getComponent<SetAutoAim>()->enabled());  // the aim assist lets go of the body
  EXPECT_FALSE(g.Anim->enabled());
  EXPECT_FALSE(g.getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(corpse.activeSelf());
  EXPECT_LT(Vector3::distance(corpse.transform().position(), g.transform().position()), 1e-4f);
  EXPECT_FALSE(g.DieParticleEfect->activeSelf());  // the body stands in for the effect
  g.OnHit();
  EXPECT_EQ(g.health, 0.0f);
  frames(2);
  EXPECT_EQ(g.AIState, State::Run);  // the state machine stopped with the guard
}

TEST_F(GuardTest, CaughtInAWebTheGuardDiesAtOnceAndAZeroStartingHealthKeepsTheBarFinite) {
  buildLevel({0, 0, -35}, 1);
  Patrol_1& g = guard({0, 0, 10});
  frames(2);
  g.CaughtinWeb();
  EXPECT_TRUE(g.isDead);
  // The web leaves -1, not the 0 that ordinary hits end on.
  EXPECT_EQ(g.health, -1.0f);
  EXPECT_FALSE(g.enabled());
  EXPECT_FALSE(g.agent->enabled());
  // No AfterDeath body is assigned here, so the effect is shown.
  EXPECT_TRUE(g.DieParticleEfect->activeSelf());

  Patrol_1& empty = guard({5, 0, 10});
  // Set before the first frame, so zero is the starting health; dividing by it would give 0/0,
  // which is NaN.
  empty.health = 0;
  frames(2);
  EXPECT_FALSE(std::isnan(barWidth(empty)));
  EXPECT_EQ(barWidth(empty), 0.0f);
}

// The guard fights: the player's weapons ("Damage": a bullet, a grenade, the knife) take one hit
// each whatever their damage, and a guard attacking a player in range shoots the body.
TEST_F(GuardTest, PlayersWeaponsHurtItAndItsAttackHurtsThePlayer) {
  buildLevel({0, 0, 0}, 1);
  Patrol_1& g = guard({0, 0, 6});
  g.health = 3.0f;
  g.spread = 0.0f;
  g.shotDamage = 12.0f;
  seconds(5);
  EXPECT_EQ(g.AIState, State::Attack);
  const float lost = 900.0f - player.controller->hitpoints;
  EXPECT_GE(lost, 24.0f);  // a shot every 1.5 s after the first interval
  EXPECT_EQ(std::fmod(lost, 12.0f), 0.0f);

  for (float damage : {25.0f, 100.0f}) g.gameObject().sendMessageUpwards("Damage", damage);
  EXPECT_FALSE(g.isDead);
  EXPECT_FLOAT_EQ(g.health, 1.0f);
  g.gameObject().sendMessageUpwards("Damage", 1.0f);
  EXPECT_TRUE(g.isDead);
  const float afterDeath = player.controller->hitpoints;
  seconds(4);
  EXPECT_EQ(player.controller->hitpoints, afterDeath);  // a dead guard shoots no more
}

}  // namespace
}  // namespace bv::enemies::testing
