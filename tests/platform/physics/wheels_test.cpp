/*
 * Drives a four-wheeled car through a physics world to check suspension, motor, steering, brakes
 * and wheel lifetime. Each test lays the ground, builds a car, then sets controls and steps the
 * world, since the controls act through the simulation. The expected heights and forces follow
 * from the car's mass, wheel radius and suspension tops.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;

// A 1000 kg box on four wheels: suspension tops 0.3 below the body's origin.
struct Car {
  explicit Car(PhysicsWorld& w) : world(w) {
    BodyDesc bd;
    bd.pose.position = {0, 1.0f, 0};
    bd.mass = 1000.0f;
    body = world.createBody(bd);
    ColliderDesc chassis;
    chassis.shape = ShapeDesc::box({2, 0.5f, 4});
    chassis.body = body;
    world.createCollider(chassis);
    for (Vector3 at : {Vector3{-0.9f, -0.3f, 1.5f}, Vector3{0.9f, -0.3f, 1.5f},
                       Vector3{-0.9f, -0.3f, -1.5f}, Vector3{0.9f, -0.3f, -1.5f}}) {
      WheelDesc wd;
      wd.body = body;
      wd.settings.position = at;
      wd.settings.radius = 0.35f;
      wheels.push_back(world.createWheel(wd));
    }
  }
  void motor(float torque) {
    for (WheelId w : wheels) world.setMotorTorque(w, torque);
  }
  Vector3 position() const { return world.bodyPose(body).position; }

  // Held by reference, so the world must outlive the car.
  PhysicsWorld& world;
  BodyId body;
  std::vector<WheelId> wheels;  // front left, front right, rear left, rear right
};

TEST(Wheels, CarRestsOnItsSuspensionAtTheTargetPosition) {
  PhysicsWorld world;
  addGround(world);
  Car car(world);
  steps(world, 150);
  // Rest: compression half of 0.3, so the tops sit 0.65 - 0.15 above the ground.
  EXPECT_NEAR(car.position().y, 0.5f + 0.3f, 0.02f);
  EXPECT_LT(world.velocity(car.body).magnitude(), 0.02f);
  // The chassis is 0.5 tall, so its underside is 0.25 below the body's origin, at about 0.55 when
  // at rest.
  EXPECT_GT(car.position().y - 0.25f, 0.3f);  // the chassis never touches the ground
  for (WheelId w : car.wheels) {
    ASSERT_TRUE(world.isGrounded(w));
    auto hit = world.groundHit(w);
    // Each wheel carries a quarter of the weight: 1000 * 9.81 / 4 = 2452.5.
    EXPECT_NEAR(hit->force, 1000.0f * 9.81f / 4, 50.0f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(world.wheelPose(w).position.y, 0.35f, 0.02f);  // wheel on the ground
  }
}

TEST(Wheels, MotorTorqueDrivesForwardBrakesStopAndSteeringTurns) {
  PhysicsWorld world;
  // The wide ground keeps the car from driving off while it speeds up and turns.
  addGround(world, 0.0f, {400, 1, 400});
  Car car(world);
  steps(world, 50);
  car.motor(500.0f);
  steps(world, 50);
  Vector3 v = world.velocity(car.body);
  EXPECT_GT(v.z, 4.0f);
  EXPECT_NEAR(v.x, 0.0f, 0.05f);
  // A wheel of radius 0.35 rolling at 4 m/s turns 4 / (2 * pi * 0.35) = 1.82 times a second, or
  // about 109 rpm.
  EXPECT_GT(world.rpm(car.wheels[0]), 100.0f);
  // The body's up axis staying near vertical shows that the car has not tipped.
  EXPECT_GT((world.bodyPose(car.body).rotation * Vector3::up()).y, 0.99f);

  world.setSteerAngle(car.wheels[0], 20.0f);
  world.setSteerAngle(car.wheels[1], 20.0f);
  steps(world, 50);
  EXPECT_GT(car.position().x, 0.5f);  // positive steer turns right
  Vector3 heading = world.bodyPose(car.body).rotation * Vector3::forward();
  EXPECT_GT(heading.x, 0.2f);

  car.motor(0.0f);
  for (WheelId w : car.wheels) world.setBrakeTorque(w, 3000.0f);
  steps(world, 150);
  EXPECT_LT(world.velocity(car.body).magnitude(), 0.1f);
  EXPECT_GT((world.bodyPose(car.body).rotation * Vector3::up()).y, 0.99f);
}

TEST(Wheels, WheelsInTheAirAreNotGroundedAndDieWithTheirBody) {
  PhysicsWorld world;
  addGround(world);
  Car car(world);
  world.setBodyPose(car.body, {{0, 5, 0}, {}});
  world.step(kDt);
  EXPECT_FALSE(world.isGrounded(car.wheels[0]));
  EXPECT_FALSE(world.groundHit(car.wheels[0]));
  // With no ground in reach the suspension hangs at full length: the top is at 5 - 0.3 = 4.7 and
  // the wheel's centre 0.3 below it, at 4.4.
  EXPECT_NEAR(world.wheelPose(car.wheels[0]).position.y, 5.0f - 0.3f - 0.3f, 0.05f);
  world.destroyBody(car.body);
  EXPECT_FALSE(world.isValid(car.wheels[0]));
}

}  // namespace
}  // namespace bv::physics
