/*
 * Scene queries of PhysicsWorld are checked here against positions simple enough to work out by
 * hand: rays, line, sphere casts, overlaps and closest points. The RowOfBoxes tests share one
 * fixed row of colliders and the others build their own world. Each test creates colliders,
 * queries them at once or after a change, and compares handle, user value, distance or hit count
 * with the expected geometry. One larger test replaces hand-worked answers with a brute-force
 * calculation over several hundred spheres, repeated as the scene changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "physics_fixture.h"

namespace bv::physics {
namespace {

using namespace testing;

// Boxes in a row along +Z, one per layer 0..3, the last one a trigger.
class RowOfBoxes : public ::testing::Test {
 protected:
  // The centres are at z = 5, 10, 15 and 20 and the boxes are 1 thick, so the faces towards the
  // origin lie at 4.5, 9.5, 14.5 and 19.5. The distances expected by the tests below follow from
  // these numbers.
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      ColliderDesc d;
      d.shape = ShapeDesc::box({1, 1, 1});
      d.pose.position = {0, 0, 5.0f + 5.0f * static_cast<float>(i)};
      d.layer = i;
      d.isTrigger = i == 3;
      d.user = 100 + static_cast<std::uint64_t>(i);
      boxes[i] = world.createCollider(d);
    }
  }
  // Returns the user value of the nearest hit, or 0 for a miss. The row's user values start at
  // 100, so 0 can't be mistaken for a box.
  std::uint64_t firstHit(std::uint32_t mask,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, mask, q);
    return hit ? hit->user : 0;
  }
  PhysicsWorld world;
  ColliderId boxes[4];
};

TEST_F(RowOfBoxes, RayHitsTheNearestColliderOnTheMaskedLayers) {
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, boxes[0]);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_EQ(hit->point, (Vector3{0, 0, 4.5f}));
  EXPECT_EQ(hit->normal, (Vector3{0, 0, -1}));

  // Box 0 is nearer but its layer bit is not in the mask, so the ray passes through it and reports
  // the box on layer 1.
  EXPECT_EQ(firstHit(1u << 1 | 1u << 2), 101u);
  EXPECT_EQ(firstHit(1u << 2), 102u);
  EXPECT_EQ(firstHit(1u << 3), 103u);  // triggers are hit by default
  EXPECT_EQ(firstHit(1u << 3, QueryTriggerInteraction::Ignore), 0u);
  EXPECT_EQ(firstHit(1u << 5), 0u);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));  // too short
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}));        // no direction
}

TEST_F(RowOfBoxes, GlobalTriggerSettingAndDisabledColliders) {
  // The default UseGlobal argument of firstHit defers to this setting, while an explicit Collide
  // or Ignore in the call overrides it.
  world.setQueriesHitTriggers(false);
  EXPECT_EQ(firstHit(1u << 3), 0u);
  EXPECT_EQ(firstHit(1u << 3, QueryTriggerInteraction::Collide), 103u);

  world.setColliderEnabled(boxes[0], false);
  EXPECT_EQ(firstHit(kAllLayers), 101u);
  // Disabling only hides a collider: the same handle works again once enabled. Destroying it below
  // makes the handle invalid for good.
  world.setColliderEnabled(boxes[0], true);
  EXPECT_EQ(firstHit(kAllLayers), 100u);
  world.destroyCollider(boxes[0]);
  EXPECT_EQ(firstHit(kAllLayers), 101u);
  EXPECT_FALSE(world.isValid(boxes[0]));
}

TEST_F(RowOfBoxes, RaycastAllIsSortedAndLinecastStopsAtItsEnd) {
  auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_EQ(hits.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider, boxes[i]);
  EXPECT_EQ(
      world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, QueryTriggerInteraction::Ignore)
          .size(),
      3u);

  // The second argument is an end point, not a direction: the segment stops at z = 4, short of the
  // first face at 4.5.
  EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 4}));
  // Coming from the far side, the line meets the trigger's back face at 20.5 first, and 30 - 20.5
  // = 9.5.
  auto line = world.linecast({0, 0, 30}, {0, 0, 0});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->collider, boxes[3]);
  EXPECT_NEAR(line->distance, 9.5f, 1e-4f);
}

TEST_F(RowOfBoxes, CastsThatStartInsideIgnoreThatCollider) {
  // The start is the centre of box 0, so the first collider that may be reported is box 1.
  auto ray = world.raycast({0, 0, 5}, {0, 0, 1});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider, boxes[1]);
  auto sphere = world.sphereCast({0, 0, 5}, 0.2f, {0, 0, 1});
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->collider, boxes[1]);
}

TEST_F(RowOfBoxes, SphereCastHitsWhatARayMisses) {
  // The boxes end at x = 0.5, so this ray passes 0.4 beside them.
  EXPECT_FALSE(world.raycast({0.9f, 0, 0}, {0, 0, 1}));
  auto hit = world.sphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, boxes[0]);
  // The sphere's centre passes 0.4 from the edge and its radius is 0.5, so contact comes when the
  // centre is sqrt(0.25 - 0.16) = 0.3 before the face, at a distance of about 4.2.
  EXPECT_GT(hit->distance, 4.0f);
  EXPECT_LT(hit->distance, 4.5f);
  EXPECT_NEAR(hit->point.x, 0.5f, 0.01f);  // on the box's edge, which contacts round a little
}

TEST_F(RowOfBoxes, OverlapSphereFindsTouchingCollidersInCreationOrder) {
  // The facing sides are at z = 5.5 and 9.5, both exactly 2.0 from the centre. Touching counts as
  // overlap, while a radius of 1.9 reaches neither.
  auto all = world.overlapSphere({0, 0, 7.5f}, 2.0f);  // reaches both neighbours' faces
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], boxes[0]);
  EXPECT_EQ(all[1], boxes[1]);
  EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 1.9f).size(), 0u);
  EXPECT_EQ(world.overlapSphere({0, 0, 7.5f}, 2.0f, 1u << 1).size(), 1u);
  EXPECT_EQ(
      world.overlapSphere({0, 0, 20}, 0.1f, kAllLayers, QueryTriggerInteraction::Ignore).size(),
      0u);
  EXPECT_EQ(world.overlapSphere({0, 0, 20}, 0.1f).size(), 1u);  // inside the trigger
}

TEST(Queries, RayNamesTheHitChildOfACompoundBody) {
  PhysicsWorld world;
  BodyId body = world.createBody({});
  ColliderDesc left;
  left.shape = ShapeDesc::sphere(0.5f, {-2, 0, 0});
  left.body = body;
  left.user = 1;
  // The copy carries the body handle over, so both colliders become children of the same body.
  ColliderDesc right = left;
  right.shape = ShapeDesc::box({1, 1, 1}, {2, 0, 0});
  right.layer = 4;
  right.user = 2;
  ColliderId a = world.createCollider(left);
  ColliderId b = world.createCollider(right);

  auto hitA = world.raycast({-2, 5, 0}, {0, -1, 0});
  auto hitB = world.raycast({2, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hitA && hitB);
  EXPECT_EQ(hitA->collider, a);
  EXPECT_EQ(hitA->body, body);
  EXPECT_EQ(hitB->collider, b);
  EXPECT_NEAR(hitB->distance, 4.5f, 1e-3f);
  // The mask leaves out layer 4 only. A child is filtered by its own layer, even though it shares
  // a body with one on another layer.
  EXPECT_FALSE(world.raycast({2, 5, 0}, {0, -1, 0}, 10.0f, ~(1u << 4)));
  EXPECT_EQ(world.overlapSphere({2, 0, 0}, 0.1f), std::vector<ColliderId>{b});

  // The new pose adds to the shape's own centre offset of x = 2, so the box ends up at (2, 0, 3).
  // That is why the ray at z = 0 now misses and the one at z = 3 hits.
  world.setColliderPose(b, {{0, 0, 3}, {}});  // moves the child within its body
  EXPECT_FALSE(world.raycast({2, 5, 0}, {0, -1, 0}));
  auto moved = world.raycast({2, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider, b);
}

TEST(Queries, ScaleAndCentreShapeColliders) {
  PhysicsWorld world;
  ColliderDesc d;
  d.shape = ShapeDesc::box({1, 1, 1}, {0, 1, 0});
  d.shape.scale = {2, 3, 2};
  d.pose.position = {0, 0, 0};
  d.pose.rotation = Quaternion::euler(0, 90, 0);
  ColliderId box = world.createCollider(d);
  // Centre (0, 3, 0) after scaling, half height 1.5: top face at 4.5.
  auto down = world.raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->point.y, 4.5f, 1e-3f);
  // The scaled box is 2 wide in x and z, so the quarter turn about Y leaves its outline unchanged
  // and its side stays at x = 1.
  EXPECT_EQ(world.closestPoint(box, {5, 3, 0}), (Vector3{1, 3, 0}));

  ShapeDesc capsule = ShapeDesc::capsule(0.5f, 4.0f, CapsuleAxis::X);
  // The whole shape is replaced, including the box's scale and centre offset, while the collider
  // keeps its rotated pose.
  world.setColliderShape(box, capsule);
  // Turned 90 degrees about Y, the capsule's X axis lies along world Z.
  auto side = world.raycast({10, 0, 1.8f}, {-1, 0, 0});
  ASSERT_TRUE(side);
  // With height 4 and radius 0.5 the end cap is centred at z = 1.5. At z = 1.8 the cap is
  // sqrt(0.25 - 0.09) = 0.4 deep, so the ray travels 10 - 0.4 = 9.6.
  EXPECT_NEAR(side->distance, 9.6f, 1e-3f);
  auto along = world.raycast({0, 0, -10}, {0, 0, 1});
  ASSERT_TRUE(along);
  // Half the height is 2, so the tip is at z = -2, which is 8 from the start.
  EXPECT_NEAR(along->distance, 8.0f, 1e-3f);
}

// A ray that starts on a surface and enters the solid starts inside it, whatever the last
// bit of the start says (a controller's position is its capsule's base point).
TEST(Queries, RaysStartingOnASurfaceDoNotReportIt) {
  struct Case {
    const char* name;
    ShapeDesc shape;
    Vector3 centre;
    Vector3 surface;  // offset from the centre to a surface point
    Vector3 inward;
  };
  const Case cases[] = {
      {"box top", ShapeDesc::box({1, 2, 3}), {123.457f, 78.913f, -45.671f}, {0, 1, 0}, {0, -1, 0}},
      {"sphere side", ShapeDesc::sphere(0.7f), {-301.3f, 2.17f, 88.09f}, {0.7f, 0, 0}, {-1, 0, 0}},
      {"capsule base", ShapeDesc::capsule(0.5f, 2.0f, CapsuleAxis::Y, {0, 1, 0}),
       {57.31f, 3.1737f, -912.2f}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    ColliderDesc d;
    d.shape = c.shape;
    d.pose.position = c.centre;
    world.createCollider(d);
    // The centres are deliberately uneven numbers: the sum is rounded to a float and may land a
    // hair inside or outside the true surface. The result must be the same either way.
    Vector3 start = c.centre + c.surface;
    EXPECT_FALSE(world.raycast(start, c.inward, 10.0f));
    // Backing off by 0.01 proves that the collider is there to be hit, so the miss above comes
    // from the starting point alone. Floats near x = -300 are about 3e-5 apart, which the
    // tolerance has to absorb.
    auto outside = world.raycast(start - c.inward * 0.01f, c.inward, 10.0f);
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->distance, 0.01f, 2e-4f);
  }
}

TEST(Queries, LayerInMaskCountsLayersOutOfRangeAsDefault) {
  const std::uint32_t ground = 1u << 8;
  EXPECT_TRUE(layerInMask(ground, 8));
  EXPECT_FALSE(layerInMask(ground, 9));
  EXPECT_TRUE(layerInMask(1u << 31, 31));
  // An out-of-range layer is treated as layer 0, so it matches the mask 1 and not ground. Both 40
  // and 1000 equal 8 modulo 32, so a shift that wrapped round would wrongly match ground.
  for (int outside : {-1, 32, 40, 1000}) {
    EXPECT_FALSE(layerInMask(ground, outside)) << outside;
    EXPECT_TRUE(layerInMask(1u, outside)) << outside;
  }
}

// Rays short and long through a field of static spheres and kinematic sphere bodies (after a
// few steps the broadphase keeps them in its two trees, fixed and moving): the nearest hit and
// the number of hits agree with testing every sphere.
// Static balls and kinematic ones; the queries keep static colliders and resting movers apart
// from the moving ones, so the crowd is checked at rest, right after some balls of both kinds
// moved (before any step), and after some were destroyed.
TEST(Queries, RaysThroughACrowdAgreeWithTestingEverySphere) {
  PhysicsWorld world;
  struct Ball {
    Vector3 centre;
    float radius;
    std::uint64_t user;
    ColliderId collider;
    BodyId body;  // none for static balls
    // Destroyed balls stay in the list with this flag set, so the indices of the others don't
    // shift.
    bool gone = false;
  };
  std::vector<Ball> balls;
  std::uint32_t seed = 12345;
  // A generator with a fixed seed, relying on unsigned wraparound. The low 8 bits are dropped, and
  // the remaining 24 fit a float exactly.
  const auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (std::uint64_t i = 0; i < 400; ++i) {
    // Braces evaluate their elements from left to right, so the next() calls happen in a fixed
    // order. With parentheses the order would be up to the compiler, and so would the crowd.
    Ball ball{{next(-30, 30), next(0, 3), next(-30, 30)}, next(0.2f, 1.5f), 1 + i, {}, {}};
    ColliderDesc d;
    d.shape = ShapeDesc::sphere(ball.radius);
    d.user = ball.user;
    if (i % 2 == 0) {
      d.pose.position = ball.centre;
    } else {
      BodyDesc bd;
      bd.pose.position = ball.centre;
      bd.isKinematic = true;
      ball.body = d.body = world.createBody(bd);
    }
    ball.collider = world.createCollider(d);
    balls.push_back(ball);
  }
  int hitsSeen = 0;
  auto checkRays = [&](int rays) {
    for (int r = 0; r < rays; ++r) {
      const Vector3 from{next(-30, 30), next(0, 3), next(-30, 30)};
      const Vector3 direction = Vector3{next(-1, 1), next(-0.3f, 0.3f), next(-1, 1)}.normalized();
      const float length = r % 4 == 0 ? next(4.5f, 40.0f) : next(0.3f, 3.9f);
      // The formula below assumes a direction of length 1, so a zero direction can't be used.
      if (direction.sqrMagnitude() == 0.0f) continue;
      // Every sphere the segment enters from outside, nearest first.
      std::vector<std::pair<float, std::uint64_t>> expected;
      for (const Ball& b : balls) {
        if (b.gone) continue;
        // Solves |m + t * direction| = radius, that is t^2 + 2 * half * t + c = 0, and takes the
        // smaller root as the entry point. For a ball of radius 1 centred 5 ahead: half = -5, c =
        // 24, disc = 1, so t = 5 - 1 = 4.
        const Vector3 m = from - b.centre;
        const float c = Vector3::dot(m, m) - b.radius * b.radius;
        if (c <= 0.0f) continue;  // starts inside: casts ignore that collider
        const float half = Vector3::dot(m, direction);
        const float disc = half * half - c;
        // The start is outside by now, so a positive half means the ball lies behind the ray; a
        // negative disc means the line misses it.
        if (half > 0.0f || disc < 0.0f) continue;
        const float t = -half - std::sqrt(disc);
        if (t <= length) expected.emplace_back(t, b.user);
      }
      std::sort(expected.begin(), expected.end());
      const auto nearest = world.raycast(from, direction, length);
      // A failed ASSERT returns from this lambda only, so the later phases still run. The trace
      // set by the caller tells which phase failed.
      ASSERT_EQ(nearest.has_value(), !expected.empty()) << "ray " << r;
      EXPECT_EQ(world.raycastAll(from, direction, length).size(), expected.size()) << "ray " << r;
      if (!nearest) continue;
      ++hitsSeen;
      EXPECT_EQ(nearest->user, expected.front().second) << "ray " << r;
      EXPECT_NEAR(nearest->distance, expected.front().first, 1e-3f) << "ray " << r;
    }
  };
  steps(world, 3);
  {
    SCOPED_TRACE("at rest");
    checkRays(2000);
  }
  // Steps of 3 hit even and odd indices in turn, so static balls and bodies both move. The stored
  // centre changes along with the world, as the expected hits are computed from it.
  for (std::size_t i = 0; i < balls.size(); i += 3) {
    Ball& b = balls[i];
    b.centre += Vector3{next(-5, 5), 0, next(-5, 5)};
    if (b.body.valid()) {
      world.setBodyPose(b.body, {b.centre, Quaternion::identity()});
    } else {
      world.setColliderPose(b.collider, {b.centre, Quaternion::identity()});
    }
  }
  {
    SCOPED_TRACE("a third moved, no step since");
    checkRays(1000);
  }
  // Steps of 5 from 1 also alternate between odd and even indices, so both kinds lose members.
  for (std::size_t i = 1; i < balls.size(); i += 5) {
    Ball& b = balls[i];
    world.destroyCollider(b.collider);
    if (b.body.valid()) world.destroyBody(b.body);
    b.gone = true;
  }
  {
    SCOPED_TRACE("a fifth destroyed");
    checkRays(500);
  }
  steps(world, 3);
  {
    SCOPED_TRACE("at rest again");
    checkRays(500);
  }
  // Guards against a hollow pass in which nearly every ray misses and both sides merely agree on
  // nothing.
  EXPECT_GT(hitsSeen, 400);
}

TEST(Queries, InvalidInputIsRejected) {
  PhysicsWorld world;
  ColliderDesc bad;
  bad.layer = 32;
  EXPECT_FALSE(world.createCollider(bad));
  // Back to a valid layer, so the next refusal can only be due to the radius.
  bad.layer = 0;
  bad.shape.radius = std::nanf("");
  EXPECT_FALSE(world.createCollider(bad));
  ColliderDesc orphan;
  // No body was ever created in this world, so the handle names nothing and the collider is
  // refused.
  orphan.body = BodyId{7, 1};
  EXPECT_FALSE(world.createCollider(orphan));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
  world.setColliderLayer(ColliderId{3, 1}, 2);  // stale handle: ignored
  // Reading through the unknown handle gives 0, not the 2 just passed to the setter.
  EXPECT_EQ(world.colliderLayer(ColliderId{3, 1}), 0);
}

}  // namespace
}  // namespace bv::physics
