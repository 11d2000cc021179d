/*
 * Drives the player controller and its turning component through scripted input and checks speeds,
 * crouching, jumping, landing sounds and turn limits. The controller fixture drops a player onto
 * the ground and lets it settle, and the tests then alternate between setting an axis or button
 * and advancing simulated time. Results are read from the body's position and from the
 * controller's public fields. Input set on the script stays in force until it is changed, so the
 * tests clear it before measuring something else.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace bv::combat::testing {
namespace {

class PlayerControllerTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    player = makePlayer({0, 0.1f, 0});
    activate(player);
    seconds(0.5);  // settle on the ground
  }
  Vector3 bodyAt() const { return player.body->transform().position(); }
  // Advances the simulation by s seconds and divides the straight-line displacement by that time,
  // so a curved path would read too slow. s must not be zero.
  float flatSpeedOver(double s) {
    Vector3 from = bodyAt();
    seconds(s);
    Vector3 d = bodyAt() - from;
    // Height is dropped so that settling or falling does not count as walking speed.
    d.y = 0;
    return d.magnitude() / static_cast<float>(s);
  }

  Player player;
};

TEST_F(PlayerControllerTest, WalkRunAndCrouchSpeeds) {
  struct Case {
    const char* what;
    float vertical;
    float horizontal;
    bool fire2;
    bool crouch;
    float speed;
  };
  // Order matters, because crouching carries over from one case to the next. The crouched case
  // stands last and holds Fire2 as well, which shows that crouching wins over running: 1 rather
  // than 8.
  const Case cases[] = {
      {"walk forward", 1.0f, 0.0f, false, false, 4.0f},
      {"a half-deflected stick walks at full speed", 0.5f, 0.0f, false, false, 4.0f},
      {"run forward", 1.0f, 0.0f, true, false, 8.0f},
      {"backwards with Fire2 stays walking", -1.0f, 0.0f, true, false, 4.0f},
      {"sideways with Fire2 stays walking", 0.0f, 1.0f, true, false, 4.0f},
      {"crouched", 1.0f, 0.0f, true, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Crouch" is a toggle, so it is pressed only when the current state differs from the wanted
    // one.
    if (c.crouch != player.controller->crouching) {
      script().press("Crouch");
      frames(2);
    }
    script().setAxis("Vertical", c.vertical);
    script().setAxis("Horizontal", c.horizontal);
    if (c.fire2) script().hold("Fire2");
    seconds(0.5);  // reach speed (running starts once moving forward)
    EXPECT_NEAR(flatSpeedOver(1.0), c.speed, 0.25f);
    // Only the running case expects 8, so the expected speed doubles as the expected running flag.
    EXPECT_EQ(player.controller->running, c.speed == 8.0f);
    // Input is cleared and the player given time to stop, so the next case starts from rest.
    script().release("Fire2");
    script().setAxis("Vertical", 0);
    script().setAxis("Horizontal", 0);
    seconds(0.3);
  }
}

TEST_F(PlayerControllerTest, Fire2WhileStandingStillDoesNotRun) {
  script().hold("Fire2");
  seconds(0.5);
  EXPECT_FALSE(player.controller->running);
  EXPECT_NEAR(flatSpeedOver(0.5), 0.0f, 0.01f);
}

TEST_F(PlayerControllerTest, CrouchingNeedsHeadroomBothWays) {
  auto* capsule = player.body->getComponent<CharacterController>();
  script().press("Crouch");
  seconds(0.6);
  EXPECT_TRUE(player.controller->crouching);
  EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
  EXPECT_NEAR(player.camera->transform().localPosition().y, 0.9f, 0.2f);

  // A low ceiling over the crouched player: standing up is refused, also by a jump.
  box("Ceiling", {0, 1.8f, 0}, {4, 0.2f, 4});
  // The slab is centred at 1.8, above the crouched capsule of height 1 but below the top of a
  // standing one of height 2.
  frames(2);
  script().press("Crouch");
  frames(3);
  EXPECT_TRUE(player.controller->crouching);
  script().hold("Jump");
  // Held for longer than the 1.5 s jump interval, so a jump would have come due while the ceiling
  // is still overhead.
  seconds(1.9);
  script().release("Jump");
  EXPECT_TRUE(player.controller->crouching);

  // Out from under it, "Crouch" stands the player up.
  script().setAxis("Vertical", 1.0f);
  // At the crouched speed of 1 unit a second this moves the player about 4 units forward, clear of
  // the slab.
  seconds(4.0);
  script().setAxis("Vertical", 0.0f);
  seconds(0.5);
  script().press("Crouch");
  frames(3);
  EXPECT_FALSE(player.controller->crouching);
  EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
}

TEST_F(PlayerControllerTest, JumpsAtOnceThenWaitsTheIntervalAfterLanding) {
  seconds(1.5);  // the first jump is allowed 1.5 s after the fall onto the ground
  float floor = bodyAt().y;
  script().hold("Jump");
  frames(1);
  // Read after a single frame, before gravity has reduced the take-off speed.
  EXPECT_FLOAT_EQ(player.controller->moveDirection.y, 2.0f);
  // Still rising here: 2 * 0.05 - 0.5 * 20 * 0.05 * 0.05 is about 0.075 above the floor.
  seconds(0.05);
  EXPECT_GT(bodyAt().y, floor);
  // Up at 2, down at 20: back on the ground in about 0.2 s, then 1.5 s before the next jump.
  seconds(0.4);
  float landedAt = runtime.time().time();
  EXPECT_NEAR(bodyAt().y, floor, 0.05f);
  while (player.controller->moveDirection.y <= 0.0f && runtime.time().time() < landedAt + 3.0f) frames(1);
  // landedAt is taken about 0.45 s after take-off although the landing comes at about 0.2 s, so
  // the measured wait is nearer 1.25 s. The tolerance of 0.3 covers that.
  EXPECT_NEAR(runtime.time().time() - landedAt, 1.5f, 0.3f);
}

TEST_F(PlayerControllerTest, LandingSoundPlaysOncePerGap) {
  GameObject& sounds = runtime.createObject("Sounds", &player.body->transform());
  auto* steps = sounds.addComponent<audio::AudioSource>();
  auto* effects = sounds.addComponent<audio::AudioSource>();
  steps->playOnAwake = effects->playOnAwake = false;
  player.controller->myAudioSource = Ref<audio::AudioSource>(steps);
  player.controller->myAudioSource2 = Ref<audio::AudioSource>(effects);
  auto land = std::make_shared<audio::AudioClip>();
  land->name = "land";
  // Longer than the 1.6 s the test still runs, so the clip cannot end before the counts are read.
  land->length = 5.0f;
  player.controller->landclip = land;
  seconds(1.0);  // well after the first landing
  // Lift the player twice within 0.8 s: the second landing is silent.
  player.body->transform().setPosition(bodyAt() + Vector3{0, 0.3f, 0});
  // A fall of 0.3 at 20 takes about 0.17 s, so the player has landed when the count is read.
  seconds(0.3);
  EXPECT_EQ(effects->oneShotCount(), 1u);
  player.body->transform().setPosition(bodyAt() + Vector3{0, 0.3f, 0});
  seconds(0.3);
  EXPECT_LE(effects->oneShotCount(), 1u);
}

class PlayerRotateTest : public CombatTest {};

TEST_F(PlayerRotateTest, TurnLimitsByModeAndNoTurnInSlowMotion) {
  ground();
  // The mode is set before the player is made. In mode 2 the turn angle is clamped, so an input
  // far too large for 10 frames stops at 90.
  game().currentMode = 2;
  Player p = makePlayer({0, 0.1f, 0});
  activate(p);
  frames(2);
  script().setAxis("Mouse X", 50.0f);
  frames(10);
  EXPECT_FLOAT_EQ(p.rotate->rotationX, 90.0f);
  EXPECT_NEAR(p.body->transform().eulerAngles().y, 90.0f, 0.5f);

  script().setAxis("Mouse X", 0.0f);
  frames(2);
  runtime.time().setTimeScale(0.2f);
  // The opposite input would swing the angle far to the other side if slow motion did not block
  // turning.
  script().setAxis("Mouse X", -50.0f);
  frames(10);
  EXPECT_FLOAT_EQ(p.rotate->rotationX, 90.0f);
}

TEST_F(PlayerRotateTest, TurnAngleWrapsOutsideModeTwo) {
  ground();
  Player p = makePlayer({0, 0.1f, 0});
  activate(p);
  frames(2);
  script().setAxis("Mouse X", 1.0f);  // 6 degrees a frame
  // 61 frames at 6 degrees add up to 366, which wraps to 6, strictly between the two bounds.
  frames(61);
  EXPECT_LT(p.rotate->rotationX, 360.0f);
  EXPECT_GT(p.rotate->rotationX, 0.0f);
}

}  // namespace
}  // namespace bv::combat::testing
