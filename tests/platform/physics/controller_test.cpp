/*
 * Drives a character controller through small scenes and checks where it ends up, which sides it
 * reports as hit and whether it counts as grounded. Walker supplies the per-frame loop: it reads
 * the grounded state left by the previous move, picks a vertical speed from it and passes the
 * resulting displacement to the world's move. Moving a controller needs no world step; one is
 * taken only where trigger events are wanted. Expected positions are worked out from the scene's
 * faces, the capsule's radius or height, and the skin width of 0.08.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;

ColliderId addBlock(PhysicsWorld& w, Vector3 at, Vector3 size, Quaternion rotation = {}) {
  ColliderDesc d;
  d.shape = ShapeDesc::box(size);
  d.pose = {at, rotation};
  return w.createCollider(d);
}

// A walker as game code drives one: gravity while airborne, a small push down on ground.
struct Walker {
  // Settles the walker with ten frames of no walking, so a test starts on the ground and not in
  // the short drop from y = 0.1. Ground must therefore exist before a Walker is made, or the
  // grounded check fails.
  explicit Walker(PhysicsWorld& w, Vector3 at) : world(w) {
    ControllerDesc d;
    d.position = at;
    d.settings.center = {0, 1, 0};  // position is at the feet
    d.user = 7;
    controller = world.createController(d);
    for (int i = 0; i < 10; ++i) frame({});
    EXPECT_TRUE(world.isGrounded(controller));
  }
  CollisionFlags frame(Vector3 walkVelocity) {
    // On the ground the speed is reset to -1 instead of growing, which keeps the capsule pressed
    // against the floor and stops fall speed from building up while it walks. In the air gravity
    // adds to the last speed.
    verticalSpeed = world.isGrounded(controller) ? -1.0f : verticalSpeed - 9.81f * kDt;
    Vector3 v{walkVelocity.x, verticalSpeed, walkVelocity.z};
    return world.move(controller, v * kDt, kDt);
  }
  Vector3 position() const { return world.controllerPosition(controller); }
  bool grounded() const { return world.isGrounded(controller); }

  // Held by reference, so the world must outlive the walker.
  PhysicsWorld& world;
  ControllerId controller;
  float verticalSpeed = 0.0f;
};

TEST(Controller, StopsAtAWallAndSlidesAlongIt) {
  PhysicsWorld world;
  addGround(world);
  addBlock(world, {0, 2, 5}, {20, 4, 1});  // face at z = 4.5
  Walker walker(world, {0, 0.1f, 0});
  EXPECT_NEAR(walker.position().y, 0.08f, 0.01f);  // floats by the skin width

  CollisionFlags flags{};
  for (int i = 0; i < 50; ++i) flags = walker.frame({0, 0, 5});
  EXPECT_TRUE(hasAny(flags, CollisionFlags::Sides));
  EXPECT_TRUE(walker.grounded());
  // Wall face minus capsule radius minus skin: 4.5 - 0.5 - 0.08 = 3.92.
  EXPECT_NEAR(walker.position().z, 4.5f - 0.5f - 0.08f, 0.01f);
  EXPECT_NEAR(world.controllerVelocity(walker.controller).z, 0.0f, 1e-3f);

  float z = walker.position().z;
  for (int i = 0; i < 20; ++i) walker.frame({5, 0, 5});  // diagonal into the wall
  // The wall takes away the z part only; x must cover the full 20 frames at speed 5, so sliding
  // costs no speed along the wall.
  EXPECT_NEAR(walker.position().x, 20 * 5 * kDt, 0.05f);
  EXPECT_NEAR(walker.position().z, z, 0.01f);
  EXPECT_NEAR(world.controllerVelocity(walker.controller).x, 5.0f, 0.05f);
}

TEST(Controller, WalksOffALedgeFallsAndLands) {
  PhysicsWorld world;
  addGround(world, 0.0f, {40, 1, 20});  // ends at z = 10
  // Reaches from z = 5 to z = 45 with its top at -3, so it already lies under the ledge at z = 10
  // and catches the walker wherever it comes down.
  addGround(world, -3.0f, {40, 1, 40}, {0, 0, 25});
  Walker walker(world, {0, 0.1f, 8});
  std::vector<bool> grounded;
  for (int i = 0; i < 150; ++i) {
    walker.frame({0, 0, 3});
    grounded.push_back(walker.grounded());
  }
  auto firstAir = std::find(grounded.begin(), grounded.end(), false);
  ASSERT_NE(firstAir, grounded.end());
  auto landed = std::find(firstAir, grounded.end(), true);
  ASSERT_NE(landed, grounded.end());
  // Once landed the walker must stay grounded to the last frame; a single flicker back to airborne
  // fails here.
  EXPECT_TRUE(std::all_of(landed, grounded.end(), [](bool g) { return g; }));
  EXPECT_NEAR(walker.position().y, -3.0f + 0.08f, 0.01f);
  EXPECT_GT(walker.position().z, 10.0f);
}

TEST(Controller, ClimbsStepsAndSlopesWithinItsLimits) {
  struct Case {
    const char* what;
    float height;  // step height, or 0 for a ramp
    float slope;   // ramp angle in degrees
    bool climbs;
  };
  for (Case c : {Case{"low step", 0.2f, 0, true}, Case{"high step", 0.5f, 0, false},
                 Case{"gentle ramp", 0, 30, true}, Case{"steep ramp", 0, 60, false}}) {
    PhysicsWorld world;
    addGround(world);
    if (c.height > 0) {
      addBlock(world, {0, c.height * 0.5f, 4}, {10, c.height, 2});
    } else {
      // A 6 m board tilted about X, its low edge buried in front of the walker.
      Quaternion tilt = Quaternion::euler(-c.slope, 0, 0);
      // Offsets the centre so that the low edge of the board's top face falls on (0, 0, 3) at any
      // angle: from the centre that edge is tilt * (0, 0.05, -3), which cancels the offset added
      // here. Both ramps thus begin at the same spot.
      Vector3 centre = Vector3{0, 0, 3} + tilt * Vector3{0, -0.05f, 3};
      addBlock(world, centre, {10, 0.1f, 6}, tilt);
    }
    Walker walker(world, {0, 0.1f, 0});
    for (int i = 0; i < 60; ++i) walker.frame({0, 0, 3});
    // A walker on the flat floats at about 0.08, so 0.15 is clearly above the floor and 0.1 leaves
    // only tolerance for one that was stopped.
    if (c.climbs)
      EXPECT_GT(walker.position().y, 0.15f) << c.what;
    else
      EXPECT_LT(walker.position().y, 0.1f) << c.what;
  }
}

TEST(Controller, HittingACeilingSetsAboveAndTriggersSeeTheCapsule) {
  PhysicsWorld world;
  addGround(world);
  addBlock(world, {0, 2.6f, 0}, {4, 0.2f, 4});  // underside at 2.5
  ColliderDesc trigger;
  trigger.shape = ShapeDesc::box({2, 2, 2});
  trigger.pose.position = {0, 1, 5};
  trigger.isTrigger = true;
  trigger.user = 9;
  world.createCollider(trigger);
  Walker walker(world, {0, 0.1f, 0});

  // Moves straight up by 1 without going through frame(), which would replace the vertical part
  // with its own speed. The head stops one skin width below the ceiling, so the feet end at 2.5 -
  // 2.0 - 0.08 = 0.42.
  CollisionFlags flags = world.move(walker.controller, {0, 1, 0}, kDt);
  EXPECT_TRUE(hasAny(flags, CollisionFlags::Above));
  EXPECT_NEAR(walker.position().y, 2.5f - 2.0f - 0.08f, 0.01f);
  EXPECT_FALSE(walker.grounded());

  world.setControllerPosition(walker.controller, {0, 0.1f, 5});
  world.step(kDt);
  // Exactly one event: standing over the ground adds no collision event for the controller.
  ASSERT_EQ(world.contactEvents().size(), 1u);
  EXPECT_EQ(world.contactEvents()[0].kind, ContactKind::TriggerEnter);
  EXPECT_EQ(world.contactEvents()[0].userA, 9u);  // the trigger was made first
  EXPECT_EQ(world.contactEvents()[0].userB, 7u);
}

TEST(Controller, RecoversWhenSomethingOverlapsIt) {
  PhysicsWorld world;
  addGround(world);
  Walker walker(world, {0, 0.1f, 0});
  // Added only after the walker has settled, so the overlap appears around a capsule already at x
  // = 0. Its radius of 0.5 goes 0.1 past the face at 0.4, and one frame without walking must push
  // it back by about that much.
  addBlock(world, {0.7f, 1, 0}, {0.6f, 3, 3});  // box face at x = 0.4, inside the capsule
  walker.frame({});
  EXPECT_LT(walker.position().x, -0.09f);
}

}  // namespace
}  // namespace bv::physics
