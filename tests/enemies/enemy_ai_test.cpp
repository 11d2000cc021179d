// The stationary gunman: shooting what is in its line of sight with a 4 s lock-out, its range,
// its health bar and death.

#include "enemies/enemy_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/enemy_shot.h"
#include "combat/set_auto_aim.h"
#include "enemies_fixture.h"
#include "platform/audio/audio_source.h"

namespace bv::enemies::testing {
namespace {

class GunmanTest : public EnemiesTest {
 protected:
  EnemyAi& gunman(Vector3 at) { return *spawn("gunman", at).getComponent<EnemyAi>(); }
  float playerHealth() const { return player.controller->hitpoints; }
};

// Measured to and aimed at the walking body, 25 m from the gunman, while the player's root stays
// at the world origin 40 m away: a gunman measuring to the root would never attack.
TEST_F(GunmanTest, ShootsTheBodyFromGunHeightAtMostOncePerFourSecondsAndFlashesEachPass) {
  buildLevel({30, 0, 0}, 1);
  EnemyAi& shooter = gunman({30, 0, 25});
  shooter.RemainingDistance = 30.0f;
  shooter.spread = 0.0f;
  // The effects hear every shot: from the muzzle to the chest it struck.
  std::vector<EnemyShotFired> shots;
  runtime.service<EnemyShotEvents>().addListener([&](const EnemyShotFired& shot) { shots.push_back(shot); });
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
  ASSERT_EQ(shots.size(), static_cast<size_t>(lost / EnemyAi::kShotDamage));
  EXPECT_EQ(shots.front().shooter, &shooter);
  EXPECT_TRUE(shots.front().hit);
  EXPECT_LT(Vector3::distance(shots.front().from, shooter.muzzleFlash->transform().position()), 1e-3f);
  EXPECT_LT(Vector3::distance(shots.front().to, shooter.hit.point), 1e-3f);
  EXPECT_EQ(shooter.hit.gameObject(), player.body);
  // Struck at the chest, turned to the body and still upright.
  EXPECT_NEAR(shooter.hit.point.y, enemies::kChestHeight, 0.3f);
  EXPECT_LT(shooter.transform().forward().z, -0.99f);
  EXPECT_NEAR(shooter.transform().up().y, 1.0f, 1e-4f);
}

// The spread is the gunman's accuracy (with none, every shot above lands): a 12 degree cone at
// 25 m is some 10 m across and the body 0.8 m wide, so most shots miss. The damage is its own.
TEST_F(GunmanTest, AWideSpreadMissesMostShotsAndTheDamageIsTheGunmansOwn) {
  buildLevel({0, 0, 0}, 1);
  EnemyAi& shooter = gunman({0, 0, 25});
  shooter.spread = 12.0f;
  shooter.shotDamage = 35.0f;
  seconds(60);
  const float lost = 900.0f - playerHealth();
  EXPECT_EQ(std::fmod(lost, 35.0f), 0.0f);
  EXPECT_LE(lost / 35.0f, 5.0f);  // of some 13 shots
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
  EXPECT_FALSE(shooter.getComponent<SetAutoAim>()->enabled());  // the aim assist lets go of the body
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
