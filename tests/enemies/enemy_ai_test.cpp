// The stationary gunman: shooting what is in its line of sight with a 4 s lock-out, its range,
// its health bar and death.

#include "enemies/enemy_ai.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies_fixture.h"
#include "platform/audio/audio_source.h"

namespace bv::enemies::testing {
namespace {

class GunmanTest : public EnemiesTest {
 protected:
  EnemyAi& gunman(Vector3 at) { return *spawn("gunman", at).getComponent<EnemyAi>(); }
  float playerHealth() const { return player.controller->hitpoints; }
};

TEST_F(GunmanTest, ShootsAPlayerInSightAtMostOncePerFourSecondsAndFlashesEachPass) {
  buildLevel({0, 0, 0}, 1);
  EnemyAi& shooter = gunman({0, 0, 25});
  int flashes = 0;
  bool flashOn = false;
  bool attacked = false;
  for (int frame = 0; frame < 60 * 13; ++frame) {
    frames(1);
    const bool on = shooter.muzzleFlash->enabled();
    if (on && !flashOn) ++flashes;
    flashOn = on;
    attacked = attacked || animatorBool(shooter.gameObject(), "Attack");
  }
  EXPECT_TRUE(attacked);
  // Passes last 1.7 to 3.7 s: about four to seven in 13 s, but hits only every 4 s or more.
  EXPECT_GE(flashes, 4);
  const float lost = 900.0f - playerHealth();
  EXPECT_GE(lost, 40.0f);
  EXPECT_LE(lost, 80.0f);
  EXPECT_EQ(std::fmod(lost, EnemyAi::kShotDamage), 0.0f);
  EXPECT_EQ(shooter.hit.gameObject(), player.body);
  // Turned to the point 3 units above the player's root.
  EXPECT_LT(shooter.transform().forward().z, -0.99f);
}

TEST_F(GunmanTest, AWallInTheWayTakesTheShotsButTheGunmanStillAttacks) {
  buildLevel({0, 0, 0}, 1);
  GameObject& wall = box("Wall", {0, 2, 12}, {10, 4, 1}, false);
  auto* probe = wall.addComponent<DamageProbe>();
  EnemyAi& shooter = gunman({0, 0, 25});
  bool flashed = false;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    frames(1);
    flashed = flashed || shooter.muzzleFlash->enabled();
  }
  EXPECT_TRUE(flashed);
  EXPECT_EQ(playerHealth(), 900.0f);
  EXPECT_FALSE(probe->damage.empty());
}

TEST_F(GunmanTest, APlayerOutOfRangeIsLeftAlone) {
  buildLevel({0, 0, 0}, 1);
  EnemyAi& shooter = gunman({0, 0, 25});
  shooter.RemainingDistance = 20;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    frames(1);
    ASSERT_FALSE(animatorBool(shooter.gameObject(), "Attack"));
    ASSERT_FALSE(shooter.muzzleFlash->enabled());
  }
  EXPECT_EQ(playerHealth(), 900.0f);
  EXPECT_GT(shooter.distance, 20.0f);
}

TEST_F(GunmanTest, DamageFillsTheBarDownAndExactlyZeroKillsThenTheGunmanIsRemoved) {
  buildLevel({0, 0, 0}, 1);
  EnemyAi& shooter = gunman({0, 0, 90});  // out of range: it only takes hits
  Ref<GameObject> body(&shooter.gameObject());
  frames(1);
  ASSERT_TRUE(shooter.healthFillHUD);
  ASSERT_TRUE(shooter.HealthCanves);
  EXPECT_EQ(shooter.HealthCanves->parentObject(), &shooter.gameObject());
  EXPECT_NEAR(shooter.HealthCanves->transform().localPosition().y, 2.4f, 1e-5f);

  // Through the message, as hit resolution sends it to a collider of the gunman.
  body->sendMessageUpwards("Damage", 60.0f);
  EXPECT_NEAR(shooter.healthFillHUD->fillAmount(), 0.4f, 1e-5f);
  EXPECT_FALSE(shooter.isDie);
  body->sendMessageUpwards("Damage", 40.0f);
  EXPECT_TRUE(shooter.isDie);
  EXPECT_FALSE(shooter.HealthCanves->activeSelf());
  EXPECT_TRUE(animatorBool(*body, "Die"));
  EXPECT_TRUE(body->getComponent<audio::AudioSource>()->isPlaying());
  body->sendMessageUpwards("Damage", 40.0f);  // dead: nothing changes
  EXPECT_EQ(shooter.hitPoints, 0.0f);

  seconds(1.9);
  EXPECT_TRUE(body);
  seconds(0.2);
  EXPECT_FALSE(body);  // no mission script in this scene: removed all the same
  EXPECT_EQ(level->Objectives, 1);
}

TEST_F(GunmanTest, AStartingHealthOfZeroNeverPutsNaNInTheBar) {
  buildLevel({0, 0, 0}, 1);
  EnemyAi& shooter = gunman({0, 0, 90});
  shooter.hitPoints = 0;
  frames(1);
  shooter.Damage(10);
  EXPECT_TRUE(shooter.isDie);
  EXPECT_FALSE(std::isnan(shooter.healthFillHUD->fillAmount()));
}

}  // namespace
}  // namespace bv::enemies::testing
