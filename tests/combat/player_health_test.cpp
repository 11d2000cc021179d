/*
 * Checks how the player controller takes damage, heals, dies, revives, plays hurt sounds and
 * regenerates. The fixture builds a level manager with a health bar, a player and two audio
 * sources, one for footsteps and one for effects, and wires them together before the player is
 * activated. Tests then call the controller directly or send it a message, and read hitpoints, the
 * bar's fill and what the effects source is playing. The player starts with 900 hitpoints, which
 * the expected numbers build on.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"

namespace bv::combat::testing {
namespace {

AssetRef<audio::AudioClip> sound(const std::string& name) {
  auto c = std::make_shared<audio::AudioClip>();
  c->name = name;
  // Thirty seconds outlasts the tests, so a sound that has started is still playing when it is
  // checked.
  c->length = 30.0f;
  return c;
}

class PlayerHealthTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    level = &levelManager(3);
    GameObject& bar = runtime.createObject("HealthBar");
    healthBar = bar.addComponent<ui::Image>();
    level->Game_Elements.healthBar = Ref<ui::Image>(healthBar);
    player = makePlayer({0, 0.1f, 0});
    GameObject& sounds = runtime.createObject("Sounds", &player.body->transform());
    steps = sounds.addComponent<audio::AudioSource>();
    effects = sounds.addComponent<audio::AudioSource>();
    // Neither source may start by itself, or the isPlaying checks would see sounds the controller
    // did not ask for.
    steps->playOnAwake = effects->playOnAwake = false;
    player.controller->myAudioSource = Ref<audio::AudioSource>(steps);
    player.controller->myAudioSource2 = Ref<audio::AudioSource>(effects);
    activate(player);
    seconds(0.3);
  }

  Player player;
  LevelManager* level = nullptr;
  ui::Image* healthBar = nullptr;
  audio::AudioSource* steps = nullptr;
  audio::AudioSource* effects = nullptr;
};

TEST_F(PlayerHealthTest, DamageLowersHealthAndTheBarAndTellsListeners) {
  std::vector<float> heard;
  playercontroller::OnHit(runtime).addListener([&](const Value& v) { heard.push_back(v.asFloat()); });
  // Sent by name from the body, the way a hit arrives in play; the other tests call Damage
  // directly.
  player.body->sendMessageUpwards("Damage", 300.0f);
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 600.0f);
  EXPECT_NEAR(healthBar->fillAmount(), 600.0f / 900.0f, 1e-5f);
  player.controller->AddHealth(500);
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 1100.0f);  // no upper limit
  EXPECT_NEAR(healthBar->fillAmount(), 600.0f / 900.0f, 1e-5f);  // the bar waits for the next hit
  // Listeners get the hitpoints divided by 100, after damage and after healing alike: 600 gives 6
  // and 1100 gives 11.
  EXPECT_EQ(heard, (std::vector<float>{6.0f, 11.0f}));
}

TEST_F(PlayerHealthTest, DeathFailsTheLevelOnceAndFreezesThePlayer) {
  player.controller->deathSound = sound("death");
  Vector3 before = player.body->transform().position();
  player.controller->Damage(900.0f);
  EXPECT_FLOAT_EQ(healthBar->fillAmount(), 0.0f);
  // Forward is held while dead, so an unchanged position proves that movement is blocked and not
  // merely idle.
  script().setAxis("Vertical", 1.0f);
  seconds(1.0);
  EXPECT_TRUE(game().isLoose());
  EXPECT_TRUE(level->isComplete);  // the failure sequence started
  EXPECT_EQ(effects->oneShotCount(), 1u);  // one death sound, not one a frame
  EXPECT_NEAR((player.body->transform().position() - before).magnitude(), 0.0f, 0.01f);

  // A revive brings the player back to life and movement.
  player.controller->hitpoints = 900.0f;
  // The forward axis is still held from before, so half a second at walking speed covers well over
  // 1 unit.
  seconds(0.5);
  EXPECT_GT((player.body->transform().position() - before).magnitude(), 1.0f);
}

TEST_F(PlayerHealthTest, HurtSoundsAlternateAndFewerThanTwoAreSafe) {
  auto a = sound("a");
  auto b = sound("b");
  player.controller->hurtsounds = {a, b};
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    player.controller->Damage(1.0f);
    played.push_back(effects->clip()->name);
    // Stopped by hand so that the next hit finds the source idle and its clip can be read afresh.
    effects->stop();
  }
  // The index moves on before a clip is played, so the first hit uses the second entry.
  EXPECT_EQ(played, (std::vector<std::string>{"b", "a", "b", "a"}));

  // With one clip there is nothing to alternate with and that clip is used; with none, the damage
  // still counts but no sound starts.
  player.controller->hurtsounds = {a};
  player.controller->Damage(1.0f);
  EXPECT_EQ(effects->clip(), a);
  effects->stop();
  player.controller->hurtsounds.clear();
  player.controller->Damage(1.0f);
  EXPECT_FALSE(effects->isPlaying());
  // Six hits of 1 were dealt in all, four in the loop and one for each shorter list: 900 - 6 =
  // 894.
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 894.0f);
}

TEST_F(PlayerHealthTest, NoHurtSoundWhileFootstepsPlay) {
  player.controller->hurtsounds = {sound("a"), sound("b")};
  player.controller->walkloop = sound("walk");
  script().setAxis("Vertical", 1.0f);
  seconds(0.5);
  // Without running footsteps the silence checked below would prove nothing, so the test stops
  // here.
  ASSERT_TRUE(steps->isPlaying());
  player.controller->Damage(10.0f);
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 890.0f);
}

TEST_F(PlayerHealthTest, RegeneratesOnlyWhenTesting) {
  player.controller->Damage(200.0f);
  seconds(1.0);
  EXPECT_FLOAT_EQ(player.controller->hitpoints, 700.0f);
  player.controller->testing = true;
  seconds(1.0);
  // About 100 hitpoints come back per second, so 700 becomes 800 within a few frames' worth.
  EXPECT_NEAR(player.controller->hitpoints, 800.0f, 3.0f);
  seconds(5.0);
  EXPECT_GE(player.controller->hitpoints, 900.0f);
  // Regeneration stops once 900 is reached, but the last frame's step may overshoot slightly,
  // hence the margin of 3.
  EXPECT_LT(player.controller->hitpoints, 903.0f);
}

}  // namespace
}  // namespace bv::combat::testing
