/*
 * Drives PhysicsWorld directly through body and collider ids, without scene objects, and compares
 * poses and velocities with values worked out by hand. Tests build bodies, apply forces or poses,
 * advance in steps of kDt and read the result. Several checks read the velocity with no step in
 * between, because impulses and velocity changes act at once, while continuous forces need a step.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;

// Makes a sphere of radius 0.5 without gravity or angular drag, so that its motion comes from what
// the test applies. The collider is attached after the body exists, since it refers to the body by
// id.
BodyId floatingBody(PhysicsWorld& w, Vector3 at = {}, float mass = 1.0f) {
  BodyDesc d;
  d.pose.position = at;
  d.mass = mass;
  d.useGravity = false;
  d.angularDrag = 0.0f;
  BodyId body = w.createBody(d);
  ColliderDesc c;
  c.shape = ShapeDesc::sphere(0.5f);
  c.body = body;
  w.createCollider(c);
  return body;
}

TEST(Bodies, FallsUnderGravityAndComesToRestOnTheGround) {
  PhysicsWorld world;
  addGround(world);
  BoxBody box = addBoxBody(world, {0, 5, 0});
  // Half a second of fall: 9.81 * 0.0004 * 325 = 1.275, so the box should be near y = 3.725 and
  // moving at 4.905 downwards.
  steps(world, 25);
  // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(world.bodyPose(box.body).position.y, 5.0f - 9.81f * kDt * kDt * 25 * 26 / 2, 1e-3f);
  EXPECT_NEAR(world.velocity(box.body).y, -9.81f * 0.5f, 1e-3f);
  // Three more seconds let it land and settle with its centre half a unit above the ground.
  steps(world, 150);
  EXPECT_NEAR(world.bodyPose(box.body).position.y, 0.5f, 0.02f);
  EXPECT_LT(world.velocity(box.body).magnitude(), 0.05f);
}

TEST(Bodies, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, 10 N-ish applied to 2 kg
  };
  for (Case c :
       {Case{ForceMode::Force, 10.0f / 2 * kDt}, Case{ForceMode::Acceleration, 10.0f * kDt},
        Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    // A new world for each mode keeps one case's velocity out of the next. With 2 kg the four
    // results are 0.1, 0.2, 5 and 10.
    PhysicsWorld world;
    BodyId body = floatingBody(world, {}, 2.0f);
    world.addForce(body, {10, 0, 0}, c.mode);
    world.step(kDt);
    EXPECT_NEAR(world.velocity(body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    world.step(kDt);  // forces last one step, impulses stay
    EXPECT_NEAR(world.velocity(body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(Bodies, RelativeForcesTorquesAndForceAtAPoint) {
  PhysicsWorld world;
  BodyId turned = floatingBody(world);
  // A quarter turn about y carries local +z to world +x, which is where the relative push must
  // show up.
  world.setBodyPose(turned, {{}, Quaternion::euler(0, 90, 0)});
  world.addRelativeForce(turned, {0, 0, 1}, ForceMode::VelocityChange);  // local forward
  EXPECT_EQ(world.velocity(turned), (Vector3{1, 0, 0}));

  BodyId spun = floatingBody(world, {5, 0, 0});
  world.addTorque(spun, {0, 2, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(world.angularVelocity(spun), (Vector3{0, 2, 0}));

  BodyId pushed = floatingBody(world, {10, 0, 0});
  // The lever arm is r = (0, 0, 1) and F = (1, 0, 0), so r x F = (0, 1, 0): the push both moves
  // the body and spins it about +y.
  world.addForceAtPosition(pushed, {1, 0, 0}, {10, 0, 1}, ForceMode::Impulse);
  EXPECT_GT(world.velocity(pushed).x, 0.0f);
  EXPECT_GT(world.angularVelocity(pushed).y, 0.0f);  // r x F points up
}

TEST(Bodies, AngularVelocityIsInRadiansPerSecond) {
  PhysicsWorld world;
  BodyId body = floatingBody(world);
  // Pi radians in one second is half a turn, which leaves forward at -z. Read as degrees, it would
  // turn by only about 3 and z would stay near +1.
  world.setAngularVelocity(body, {0, mathf::kPi, 0});
  steps(world, 50);  // one second
  Vector3 forward = world.bodyPose(body).rotation * Vector3::forward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
}

TEST(Bodies, ExplosionPushesByDistanceToTheSurfaceAndNotBeyondItsRadius) {
  PhysicsWorld world;
  BodyId near = floatingBody(world, {2, 0, 0});
  BodyId mid = floatingBody(world, {4, 0, 0});
  BodyId far = floatingBody(world, {7, 0, 0});
  BodyId kinematic = floatingBody(world, {0, 0, 2});
  // This body is well inside the blast radius, so its zero velocity below comes from being
  // kinematic and not from distance.
  world.setKinematic(kinematic, true);
  for (BodyId b : {near, mid, far, kinematic})
    world.addExplosionForce(b, 12.0f, {0, 0, 0}, 6.0f, 0.0f, ForceMode::Impulse);
  // Surfaces at 1.5, 3.5 and 6.5: falloff 0.75, 5/12, none.
  EXPECT_EQ(world.velocity(near), (Vector3{9, 0, 0}));
  // At mass 1 the impulse equals the velocity: 12 * 5/12 = 5 here, and 12 * 0.75 = 9 for the
  // nearer body.
  EXPECT_EQ(world.velocity(mid), (Vector3{5, 0, 0}));
  EXPECT_EQ(world.velocity(far), Vector3::zero());
  EXPECT_EQ(world.velocity(kinematic), Vector3::zero());

  BodyId lifted = floatingBody(world, {0, 0, -2});
  // Lowering the blast by 2 puts it at (0, -2, 0). The body then lies along (0, 2, -2), so up gets
  // sqrt(0.5) of the push, about 8.49.
  world.addExplosionForce(lifted, 12.0f, {0, 0, 0}, 0.0f, 2.0f, ForceMode::Impulse);
  Vector3 v = world.velocity(lifted);  // radius 0: full force, from 2 below the blast
  EXPECT_NEAR(v.magnitude(), 12.0f, 1e-3f);
  EXPECT_NEAR(v.y, v.magnitude() * std::sqrt(0.5f), 1e-3f);
}

TEST(Bodies, DragAndFrozenAxes) {
  PhysicsWorld world;
  BodyId dragged = floatingBody(world);
  world.setDrag(dragged, 5.0f);
  world.setVelocity(dragged, {10, 0, 0});
  world.step(kDt);
  // One step takes 0.02 * 5 = 10% of the speed, from 10 to 9.
  EXPECT_NEAR(world.velocity(dragged).x, 10.0f * (1.0f - kDt * 5.0f), 1e-4f);

  // The ground is far below, so only the frozen axis can hold the box up against gravity.
  addGround(world, -10.0f);
  BoxBody held = addBoxBody(world, {20, 0, 0});
  world.setConstraints(held.body, Constraints::FreezePositionY | Constraints::FreezeRotation);
  // Applied one unit off centre along x, this impulse would also spin the box about y if rotation
  // were free.
  world.addForceAtPosition(held.body, {0, 0, 50}, {21, 0, 0}, ForceMode::Impulse);
  steps(world, 10);
  EXPECT_NEAR(world.bodyPose(held.body).position.y, 0.0f, 1e-5f);
  EXPECT_GT(world.bodyPose(held.body).position.z, 1.0f);
  EXPECT_EQ(world.angularVelocity(held.body), Vector3::zero());
}

TEST(Bodies, KinematicBodiesMoveByPoseAndPushDynamicOnes) {
  PhysicsWorld world;
  addGround(world);
  BodyDesc d;
  d.isKinematic = true;
  d.pose.position = {-2, 0.5f, 0};
  BodyId pusher = world.createBody(d);
  ColliderDesc c;
  c.shape = ShapeDesc::box({1, 1, 1});
  c.body = pusher;
  world.createCollider(c);
  BoxBody crate = addBoxBody(world, {0, 0.5f, 0});
  // Lets the crate settle before it is pushed.
  steps(world, 10);

  for (int i = 1; i <= 50; ++i) {
    // Fifty moves of 0.05 take the pusher from -2 to 0.5. Because moveBody() is a motion over the
    // step, it gives a velocity of 0.05 / 0.02 = 2.5, which contact passes on to the crate.
    world.moveBody(pusher, {{-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0}, {}});
    world.step(kDt);
  }
  EXPECT_NEAR(world.bodyPose(pusher).position.x, 0.5f, 1e-4f);
  EXPECT_NEAR(world.velocity(pusher).x, 0.05f / kDt, 1e-2f);
  EXPECT_GT(world.bodyPose(crate.body).position.x, 1.0f);  // pushed along

  // setBodyPose() also changes the position, here by more than 10 units, but must leave no
  // velocity behind.
  world.setBodyPose(pusher, {{-10, 0.5f, 0}, {}});  // teleport
  world.step(kDt);
  EXPECT_EQ(world.velocity(pusher), Vector3::zero());
  world.addForce(pusher, {100, 0, 0}, ForceMode::Impulse);  // ignored
  EXPECT_EQ(world.velocity(pusher), Vector3::zero());
}

TEST(Bodies, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
  PhysicsWorld world;
  BodyId body = floatingBody(world, {3, 0, 0});
  // No step follows the new pose, so destroyBody() has to leave the collider at the current pose:
  // centre at y = 4, top at 4.5.
  world.setBodyPose(body, {{3, 4, 0}, {}});
  world.destroyBody(body);
  EXPECT_FALSE(world.isValid(body));
  auto hit = world.raycast({3, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);
  EXPECT_FALSE(hit->body);
}

TEST(Bodies, CompoundInertiaGrowsWithCollidersAwayFromTheOrigin) {
  PhysicsWorld world;
  BodyId compact = floatingBody(world);
  BodyId spread = world.createBody({.useGravity = false});
  // Two spheres 2 units either side of the origin. For a solid sphere, inertia per kg is 0.4 *
  // 0.25 = 0.1, and the offset adds 2 * 2 = 4, so the spread body should turn about 41 times more
  // slowly.
  for (float x : {-2.0f, 2.0f}) {
    ColliderDesc c;
    c.shape = ShapeDesc::sphere(0.5f, {x, 0, 0});
    c.body = spread;
    world.createCollider(c);
  }
  for (BodyId b : {compact, spread}) world.addTorque(b, {0, 1, 0}, ForceMode::Impulse);
  EXPECT_GT(world.angularVelocity(compact).y, 10.0f * world.angularVelocity(spread).y);
}

}  // namespace
}  // namespace bv::physics
