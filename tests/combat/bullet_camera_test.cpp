/*
 * Follows the last kill of a level through the bullet camera, from the shot through the slow
 * flight to the win, and checks a tweener apart from it. The fixture builds the level, the armed
 * player and an inactive rig; a hit on a creature marked as last makes the level switch from the
 * player to the rig. The checks then step through the flight by elapsed time.
 */
#include <gtest/gtest.h>

#include "combat/bullet.h"
#include "combat/last_bullet_effect.h"
#include "combat/last_bullet_player.h"
#include "combat/tween_manager_3d.h"
#include "combat_fixture.h"

namespace bv::combat::testing {
namespace {

class BulletCameraTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    own(0);
    level = &levelManager(1);
    player = makePlayer({0, 0.1f, 0});
    addGun(player, "Gun");
    level->PlayerMain = Ref<GameObject>(player.root);

    // The rig: the player's double with its muzzle, the bullet with its slow-motion clip.
    rig = &runtime.createObject("LastBullet");
    // Stays off until the kill, so its parts can be wired up before they run.
    rig->setActive(false);
    effect = rig->addComponent<LastBulletEffect>();
    GameObject& twin = runtime.createObject("Double", &rig->transform());
    auto* twinPlayer = twin.addComponent<LastBulletPlayer>();
    GameObject& muzzle = runtime.createObject("Muzzle", &twin.transform());
    muzzle.transform().setLocalPosition({0, 1.7f, 0.5f});
    twinPlayer->BulletPosition = Ref<GameObject>(&muzzle);
    bullet = &runtime.createObject("Bullet", &rig->transform());
    runtime.createObject("Model", &bullet->transform());
    bullet->addComponent<Bullet>();
    auto* flight = bullet->addComponent<animation::Animation>();
    // Longer than the 7-second flight, so the clip does not run out before the bullet lands.
    auto slowMo = clip("slowmo", 10.0f);
    animation::AnimationEvent slower;
    slower.time = 0.5f;
    slower.function = "SetTimeScale";
    slower.argument = 0.5f;
    slowMo->events.push_back(slower);
    flight->clip = slowMo;
    effect->Bullet = Ref<GameObject>(bullet);
    effect->_player = Ref<LastBulletPlayer>(twinPlayer);
    level->LastBullet = Ref<GameObject>(rig);

    activate(player);
    seconds(0.7);
  }

  LevelManager* level = nullptr;
  Player player;
  GameObject* rig = nullptr;
  LastBulletEffect* effect = nullptr;
  GameObject* bullet = nullptr;
};

TEST_F(BulletCameraTest, TheLastKillFliesSevenSecondsInItsSlowMotionThenWinsAtNormalSpeed) {
  EnemyAIAgent& creature = this->creature("Creature", {0, 0, 12});
  creature.lastOfLevel = true;
  auto* animator = creature.gameObject().addComponent<animation::Animator>();

  script().press("Fire1");
  frames(1);
  ASSERT_TRUE(rig->activeSelf());
  EXPECT_FALSE(player.root->activeSelf());
  // Copied here for the distance checks below; at() throws if the shot missed.
  Vector3 hitPoint = creature.hits.at(0);

  // The clip slows time to half after 0.5 s: the 7-second flight takes 13.5 s of real time.
  seconds(1.0);
  EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.5f);
  // 13 s after the shot, 0.5 + 12.5 / 2 = 6.75 s of the flight are done, so the bullet is still
  // short of its mark; 0.7 s more takes it past 7.
  seconds(12.0);
  EXPECT_GT(Vector3::distance(bullet->transform().position(), hitPoint), 0.05f);
  EXPECT_FALSE(animator->isTriggerSet("IsDie"));
  seconds(0.7);
  EXPECT_NEAR(Vector3::distance(bullet->transform().position(), hitPoint), 0.0f, 0.01f);
  EXPECT_TRUE(animator->isTriggerSet("IsDie"));
  EXPECT_FALSE(bullet->transform().getChild(0)->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1.0f);  // the flight's end restores normal time

  EXPECT_FALSE(level->isComplete);
  // The win comes later than the landing: the level is still open about 13.7 s after the shot and
  // complete by 15.
  seconds(1.3);
  EXPECT_TRUE(level->isComplete);
  EXPECT_FALSE(game().isLoose());
}

TEST_F(BulletCameraTest, TheTweenerOfTheRigKeepsAxesItIsNotToldToMove) {
  GameObject& label = runtime.createObject("Label");
  // Off while the fields are set, so the tween starts with all of them in place.
  label.setActive(false);
  label.transform().setLocalPosition({1, 2, 3});
  auto* tween = label.addComponent<TweenManager3D>();
  tween->isZ = false;
  tween->startY = 0;
  tween->endY = 4;
  tween->isScale = true;
  label.setActive(true);
  seconds(0.5);
  EXPECT_NEAR(label.transform().localPosition().y, 2.0f, 0.1f);
  EXPECT_FLOAT_EQ(label.transform().localPosition().z, 3.0f);
  EXPECT_NEAR(label.transform().localScale().x, 1.5f, 0.1f);
  seconds(0.6);
  EXPECT_EQ(label.transform().localPosition(), (Vector3{1, 4, 3}));
  EXPECT_EQ(label.transform().localScale(), Vector3::one());
}

}  // namespace
}  // namespace bv::combat::testing
