/*
 * Flies a helicopter prefab with scripted sticks in a stepped physics world, and checks the
 * quaternion maths behind its tilt limits separately. The fixture loads the scene, lets the
 * helicopter settle for one second, then keeps the movement component and its body for the tests.
 * A flight test sets an axis, runs fixed steps, releases the axis and compares height, lean,
 * heading and lift. The maths test needs no scene and calls the static functions directly.
 */
#include "vehicles/heli_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/storage/settings_service.h"
#include "vehicles_fixture.h"

namespace bv::test {
namespace {

// The ground box is 1 high and centred at -0.5, so its top lies at y = 0. Tutorial starts
// inactive, so finding it active later proves that something switched it on.
const char* kHeliScene = R"({"objects": [
 {"name": "Ground", "tag": "Ground", "layer": 8, "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
 {"name": "Controller", "active": false, "components": [{"type": "LevelManager", "t1": "Tutorial"}]},
 {"name": "Tutorial", "active": false},
 {"prefab": "prefabs/helicopter_1.json", "name": "Heli"}
]})";

class HeliTest : public VehiclesTest {
 protected:
  // The input service is replaced before the scene loads, so the scene's components meet the quick
  // axes from the start. A failed assertion here also keeps the test body from running with a null
  // body.
  void SetUp() override {
    snappySticks();
    load(kHeliScene, 6);
    runtime.advance(1.0);
    heli = &component<HeliMovement>("Heli");
    body = heli->rb.get();
    ASSERT_NE(body, nullptr);
  }
  // A frame too short for a physics step: the sticks are sampled, nothing moves.
  void sample() { runtime.tick(1e-6); }
  void step() { runtime.tick(0.02); }
  // Holds an axis, physics step by physics step, until `done`, then lets go.
  template <class F>
  void holdUntil(const char* axis, float value, F done) {
    // The short frame after each change lets the new value be read before the next physics step;
    // without it a step could still act on the old one.
    sticks().setAxis(axis, value);
    sample();
    // The guard allows 5000 steps, or 100 simulated seconds. Running out is no failure in itself,
    // so the caller has to check the state it waited for.
    for (int guard = 0; guard < 5000 && !done(); ++guard) step();
    sticks().setAxis(axis, 0.0f);
    sample();
  }
  // The condition is tested before each step, so a count of 2 sees 2, then 1, then stops at 0
  // after exactly two steps.
  void hold(const char* axis, float value, int steps) {
    int left = steps;
    holdUntil(axis, value, [&] { return left-- <= 0; });
  }
  Vector3 position() { return heli->transform().position(); }

  HeliMovement* heli = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(HeliTest, FirstFlightShowsTheTutorialOnce) {
  EXPECT_TRUE(active("Tutorial"));
  EXPECT_EQ(runtime.service<storage::Settings>().getInt(HeliMovement::kTutorialKey, 0), 1);
  // Hidden by hand, so a second helicopter that showed the tutorial again would be noticed.
  object("Tutorial").setActive(false);
  runtime.instantiate(object("Heli"));
  runtime.advance(0.5);
  EXPECT_FALSE(active("Tutorial"));
}

TEST_F(HeliTest, TakesOffHoversWithSmallDriftTurnsAndLands) {
  const float rest = position().y;
  EXPECT_NEAR(heli->speed, 5.0f, 1e-4f);  // the lift that carries the weight: it sits
  runtime.advance(1.0);
  EXPECT_NEAR(position().y, rest, 0.02f);

  holdUntil("Vertical", 1.0f, [&] { return heli->speed >= 9.99f; });  // +5 lift: take off
  // The last step down has to land within 0.001 of 5, as the next check demands; a coarse
  // overshoot would leave it sinking.
  holdUntil("Vertical", -1.0f, [&] { return heli->speed <= 5.001f; });  // back to hover lift
  EXPECT_NEAR(heli->speed, 5.0f, 1e-3f);
  runtime.advance(3.0);
  Vector3 hover = position();
  EXPECT_GT(hover.y, rest + 3.0f);
  runtime.advance(5.0);
  EXPECT_LT(Vector3::distance(position(), hover), 1.0f);  // drag eats what the climb left
  // The y of the up vector is the cosine of the lean: 0.98 allows about 11 degrees.
  EXPECT_GT(heli->transform().up().y, 0.98f);

  float heading = heli->transform().eulerAngles().y;
  hold("Horizontal", 1.0f, 50);
  runtime.advance(1.0);
  // The difference is taken the short way round the circle, so a heading that wraps past 360 still
  // compares correctly; either turning direction passes.
  EXPECT_GT(std::fabs(mathf::deltaAngle(heading, heli->transform().eulerAngles().y)), 10.0f);
  EXPECT_GT(heli->transform().up().y, 0.98f);

  hold("Vertical", -1.0f, 60);  // all the way down to the minimum lift
  EXPECT_EQ(heli->speed, HeliMovement::kMinSpeed);
  runtime.advance(6.0);
  EXPECT_NEAR(position().y, rest, 0.05f);
  // Idle: the rotors turn four times faster per unit of lift.
  float before = heli->angle;
  step();
  EXPECT_NEAR(heli->angle - before, 0.02f * 2.0f * heli->helixSpeed * 4.0f, 1e-3f);
  // The accumulated angle may pass 360 while the transform reports a wrapped one, hence the
  // remainder.
  EXPECT_NEAR(heli->helix->localEulerAngles().y, std::fmod(heli->angle, 360.0f), 0.1f);
}

TEST_F(HeliTest, StaysBelowTheHeightLimitAndWithinTheTiltBox) {
  heli->limAngleX = 90.0f;  // let the stick push past the box
  sticks().setAxis("Vertical", 1.0f);
  sticks().setAxis("Mouse X", 1.0f);
  sticks().setAxis("Mouse Y", 1.0f);
  // The clamps act before the step integrates; the step's own turn may show beyond them.
  for (int i = 0; i < 1000; ++i) {
    // Asserting after every step catches a brief excursion that a check at the end of the 20
    // seconds would miss. The tilt bounds are quaternion components, not degrees.
    step();
    Quaternion r = heli->transform().rotation();
    ASSERT_LE(position().y, HeliMovement::kMaxHeight + 0.1f);
    ASSERT_LE(std::fabs(r.x), HeliMovement::kTiltX + 0.01f);
    ASSERT_LE(std::fabs(r.z), HeliMovement::kTiltZ + 0.01f);
    ASSERT_NEAR(Quaternion::dot(r, r), 1.0f, 1e-4f);
  }
  EXPECT_EQ(heli->speed, HeliMovement::kMaxSpeed);
  // Without this lower bound, a helicopter that never climbed would satisfy the height limit too.
  EXPECT_GT(position().y, HeliMovement::kMaxHeight - 1.0f);
  EXPECT_NEAR(heli->getComponent<audio::AudioSource>()->pitch, 1.2f, 1e-4f);
}

TEST_F(HeliTest, ReleasingTheSticksLevelsItKeepingItsHeading) {
  hold("Vertical", 1.0f, 40);
  hold("Vertical", -1.0f, 40);
  // Pitch 12 and roll -10 lean it by about 16 degrees; after three seconds less than 6 may remain,
  // with the yaw of 70 kept.
  body->setRotation(Quaternion::euler(12.0f, 70.0f, -10.0f));
  runtime.advance(3.0);
  Vector3 e = heli->transform().eulerAngles();
  EXPECT_GT(heli->transform().up().y, 0.995f);
  EXPECT_NEAR(mathf::deltaAngle(e.y, 70.0f), 0.0f, 5.0f);
}

TEST(HeliMath, TiltBoxKeepsAUnitQuaternionAndBlendsNeverVanish) {
  struct Case {
    Quaternion in;
  } cases[] = {{Quaternion::euler(40, 30, 0)}, {Quaternion::euler(0, 200, -50)},
               {{0.7071f, 0, 0.7071f, 0}}, {{0.1f, 0.2f, 0.05f, 0.97f}}, {{1, 0, 0, 0}}};
  // The third and fifth inputs have y and w at zero, so after clamping x and z there is no heading
  // part to scale up to unit length; a plain division would give NaN there.
  for (const Case& c : cases) {
    Quaternion q = HeliMovement::clampTilt(c.in.normalized());
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    EXPECT_LE(std::fabs(q.x), HeliMovement::kTiltX + 1e-6f);
    EXPECT_LE(std::fabs(q.z), HeliMovement::kTiltZ + 1e-6f);
    EXPECT_FALSE(std::isnan(q.w));
  }
  // Within the box nothing changes; the heading's y : w ratio survives the clamp.
  Quaternion inside = Quaternion::euler(5, 40, 5);
  EXPECT_LT(Quaternion::angle(HeliMovement::clampTilt(inside), inside), 1e-3f);
  Quaternion steep = HeliMovement::clampTilt(Quaternion::euler(60, 40, 0));
  // For a pure heading of 40 degrees this angle is half of it, 20 degrees or about 0.35 radians.
  EXPECT_NEAR(std::atan2(steep.y, steep.w), std::atan2(Quaternion::euler(0, 40, 0).y,
                                                       Quaternion::euler(0, 40, 0).w), 0.05f);

  Quaternion r = Quaternion::euler(10, 20, 30);
  Quaternion zero{0, 0, 0, 0};
  EXPECT_EQ(HeliMovement::easeTowards(r, zero, 1.0f), r);  // the blend vanished
  // Half of r plus half of nothing is r at half length, which normalises back to r.
  Quaternion half = HeliMovement::easeTowards(r, zero, 0.5f);
  EXPECT_LT(Quaternion::angle(half, r), 1e-3f);
  // The target keeps y and w and drops x and z, so a full blend leaves the heading without the
  // lean.
  Quaternion level = HeliMovement::easeTowards(r, {0, r.y, 0, r.w}, 1.0f);
  EXPECT_NEAR(level.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::dot(level, level), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace bv::test
