// The hunted creature on a baked navigation mesh: chase and attack, hits and death with the
// objective count, the hand-over of the last objective creature to the bullet camera, and
// patrolling.

#include "enemies/enemy_ai_agent.h"

#include <gtest/gtest.h>

#include "combat/set_auto_aim.h"
#include "enemies_fixture.h"
#include "combat/scope_items.h"
#include "level/links/last_bullet_shot.h"
#include "platform/kits/minimap.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/slider.h"

namespace bv::enemies::testing {
namespace {

// The bullet-camera rig as the level controller finds it.
class BulletRig : public Behaviour, public LastBulletShot {
  BV_COMPONENT(BulletRig, Behaviour)
 public:
  int shots = 0;
  Vector3 end;
  void ShootBullet(GameObject*, Vector3 endPostion, animation::Animator*, bool) override {
    ++shots;
    end = endPostion;
  }
};

class CreatureTest : public EnemiesTest {
 protected:
  EnemyAIAgent& creature(Vector3 at, float yaw = 0.0f) {
    return *spawn("creature", at, yaw).getComponent<EnemyAIAgent>();
  }
  float flatDistance(const Transform& a, const Transform& b) {
    Vector3 d = a.position() - b.position();
    d.y = 0;
    return d.magnitude();
  }
};

TEST_F(CreatureTest, ReachesAStandingPlayerOverTheNavMeshAndAttacks) {
  buildLevel({0, 0, 0}, 2);
  EnemyAIAgent& wolf = creature({0, 0, 35}, 180);
  frames(1);
  EXPECT_TRUE(wolf.Attacking);  // aggressive, and the first frame reads the default 0
  frames(5);
  EXPECT_TRUE(animatorBool(wolf.gameObject(), "IsMove"));
  EXPECT_FLOAT_EQ(wolf.navMesh->speed(), EnemyAIAgent::kRunSpeed);

  // Within attack distance it creeps in until its jaws reach the player, and bites.
  seconds(20);
  const float d = flatDistance(wolf.transform(), player.body->transform());
  EXPECT_LT(d, EnemyAIAgent::kBiteDistance + 0.5f);
  EXPECT_FLOAT_EQ(wolf.navMesh->speed(), EnemyAIAgent::kCloseInSpeed);
  EXPECT_TRUE(animatorBool(wolf.gameObject(), "IsAttack"));
  EXPECT_FALSE(animatorBool(wolf.gameObject(), "IsMove"));
  EXPECT_LT(player.controller->hitpoints, 900.0f);  // the jaws' touch
  EXPECT_FALSE(player.root->activeSelf());          // and the catch that ends the level
  EXPECT_EQ(wolf.calculateDist, static_cast<int>(wolf.distancce));
  EXPECT_EQ(wolf.distText->text, std::to_string(wolf.calculateDist));
  // Facing the player, and the attack animation opens the jaws' hit volume for 2 s at a time.
  EXPECT_LT(wolf.transform().forward().z, -0.9f);
  auto* jaws = wolf.headCollider->getComponent<CapsuleCollider>();
  bool opened = false;
  for (int i = 0; i < 120 && !opened; ++i) {
    frames(1);
    opened = jaws->enabled();
  }
  EXPECT_TRUE(opened);
}

// A creature killed with its jaws open leaves them shut: a player who walks over the body is
// not caught by it.
TEST_F(CreatureTest, DeadJawsCatchNobody) {
  buildLevel({0, 0, -20}, 3);
  EnemyAIAgent& wolf = creature({0, 0, 20}, 180);
  wolf.EnemyAttack = false;  // it stays where it is
  frames(2);
  wolf.ColliderEnable();
  auto* jaws = wolf.headCollider->getComponent<CapsuleCollider>();
  ASSERT_TRUE(jaws->enabled());
  for (int hit = 0; hit < 4; ++hit) wolf.TakeDamage(wolf.transform().position());
  ASSERT_TRUE(wolf.IsDead);
  EXPECT_FALSE(jaws->enabled());
  wolf.ColliderEnable();  // a late animation event
  EXPECT_FALSE(jaws->enabled());
  movePlayer(wolf.headCollider->transform().position() - Vector3{0, 1.0f, 0});
  seconds(1);
  EXPECT_TRUE(player.root->activeSelf());
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 900.0f);
}

TEST_F(CreatureTest, FourHitsKillAndTheObjectiveGoesTwoSecondsLater) {
  buildLevel({0, 0, 0}, 2);
  EnemyAIAgent& wolf = creature({0, 0, 40}, 180);
  Ref<GameObject> body(&wolf.gameObject());
  Ref<kits::MiniMapItem> marker(wolf.gameObject().addComponent<kits::MiniMapItem>());
  auto* scope = runtime.createObject("Scope").addComponent<ScopeItems>();
  frames(2);
  for (int hit = 0; hit < 3; ++hit) wolf.TakeDamage(wolf.transform().position());
  EXPECT_FALSE(wolf.IsDead);
  EXPECT_NEAR(wolf.healthSlider->value(), 0.1f, 1e-5f);
  EXPECT_TRUE(animatorBool(wolf.gameObject(), "IsHit"));
  wolf.TakeDamage(wolf.transform().position());
  EXPECT_TRUE(wolf.IsDead);
  EXPECT_FALSE(wolf.isAlive());
  EXPECT_FALSE(wolf.getComponent<SetAutoAim>()->enabled());  // the aim assist lets go of the body
  EXPECT_EQ(wolf.gameObject().tag(), "Untagged");
  EXPECT_FALSE(wolf.navMesh->enabled());
  EXPECT_FALSE(wolf.healthSlider->gameObject().activeSelf());
  EXPECT_TRUE(deathCam->activeSelf());
  EXPECT_TRUE(wolf.death->isPlaying());
  EXPECT_LT(Vector3::distance(deathCam->transform().position(),
                              wolf.deathCamPos->transform().position()), 1e-4f);

  EXPECT_TRUE(scope->isZoomOut);

  wolf.TakeDamage(wolf.transform().position());  // after death: ignored
  seconds(1.9);
  EXPECT_EQ(level->Objectives, 2);
  EXPECT_TRUE(marker->shown());
  seconds(0.2);
  EXPECT_EQ(level->Objectives, 1);
  EXPECT_FALSE(marker);  // removed, the creature still there
  seconds(0.5);
  EXPECT_FALSE(deathCam->activeSelf());
  EXPECT_FALSE(scope->isZoomOut);
  EXPECT_TRUE(body);
  seconds(1.1);
  EXPECT_FALSE(body);
  EXPECT_FALSE(level->isComplete);  // one objective still open
}

TEST_F(CreatureTest, TheLastObjectiveGoesToTheBulletCameraFromEightUnitsOnlyAndOnlyOnce) {
  buildLevel({0, 0, 0}, 1);
  GameObject& rig = runtime.createObject("LastBullet");
  auto* bullet = rig.addComponent<BulletRig>();
  rig.setActive(false);
  level->LastBullet = &rig;

  EnemyAIAgent& far = creature({0, 0, 40}, 180);
  frames(2);
  far.transform().setPosition({0, 0, 10});  // teleported 10 units from the player
  frames(1);
  const Vector3 hitPoint = far.transform().position() + Vector3{0, 1, 0};
  far.TakeDamage(hitPoint);
  EXPECT_EQ(bullet->shots, 1);
  EXPECT_LT(Vector3::distance(bullet->end, hitPoint), 1e-4f);
  EXPECT_TRUE(level->lastbullet);
  EXPECT_FALSE(player.root->activeSelf());
  EXPECT_TRUE(far.navMesh->isStopped());
  EXPECT_FALSE(far.healthSlider->gameObject().activeSelf());
  EXPECT_FALSE(far.IsDead);  // its own death sequence does not run
  EXPECT_FALSE(far.isAlive());
  EXPECT_FALSE(far.getComponent<SetAutoAim>()->enabled());  // the aim assist lets go of the body

  // A second hit while it is frozen for the bullet camera hands nothing over again.
  far.TakeDamage(hitPoint);
  seconds(3);
  EXPECT_EQ(bullet->shots, 1);
  EXPECT_EQ(level->Objectives, 1);
}

TEST_F(CreatureTest, TheLastObjectiveHitFromNearerWinsAtOnce) {
  buildLevel({0, 0, 0}, 1);
  GameObject& rig = runtime.createObject("LastBullet");
  auto* bullet = rig.addComponent<BulletRig>();
  level->LastBullet = &rig;
  EnemyAIAgent& near = creature({0, 0, 40}, 180);
  frames(2);
  near.transform().setPosition({0, 0, 5});
  frames(1);
  near.TakeDamage(near.transform().position() + Vector3{0, 1, 0});
  EXPECT_EQ(bullet->shots, 0);
  EXPECT_TRUE(player.root->activeSelf());
  EXPECT_EQ(level->Objectives, 0);
  seconds(1);
  EXPECT_TRUE(level->isComplete);
}

TEST_F(CreatureTest, APeacefulCreaturePatrolsItsPointsFromAWrappedIndexAndIgnoresThePlayer) {
  buildLevel({0, 0, 0}, 3);
  std::vector<Ref<Transform>> points;
  for (Vector3 p : {Vector3{-15, 0, 15}, Vector3{15, 0, 15}, Vector3{15, 0, -15}}) {
    GameObject& marker = runtime.createObject("Point");
    marker.transform().setPosition(p);
    points.emplace_back(&marker.transform());
  }
  EnemyAIAgent& deer = creature({0, 0, 10});
  deer.EnemyAttack = false;
  deer.points = points;
  deer.destPoint = 7;  // past the end: wrapped to 1
  frames(2);
  EXPECT_EQ(deer.destPoint, 2);
  // The points in order, round the loop, starting with point 1; close to the player all
  // along and never attacking.
  std::vector<int> visited;
  for (int frame = 0; frame < 60 * 50; ++frame) {
    frames(1);
    const int heading = (deer.destPoint + 2) % 3;
    if (visited.empty() || visited.back() != heading) visited.push_back(heading);
    ASSERT_FALSE(deer.Attacking);
  }
  ASSERT_GE(visited.size(), 4u);
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_FALSE(animatorBool(deer.gameObject(), "IsAttack"));

  // In the last-bullet phase no new patrol point is picked.
  level->lastbullet = true;
  const int next = deer.destPoint;
  seconds(30);
  EXPECT_EQ(deer.destPoint, next);
}

TEST_F(CreatureTest, WithoutPatrolPointsACreatureStandsStill) {
  buildLevel({0, 0, 0}, 3);
  EnemyAIAgent& deer = creature({10, 0, 10});
  deer.EnemyAttack = false;
  frames(2);
  const Vector3 start = deer.transform().position();
  seconds(5);
  EXPECT_LT(Vector3::distance(deer.transform().position(), start), 0.05f);
}

}  // namespace
}  // namespace bv::enemies::testing
