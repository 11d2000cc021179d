/*
 * Tests point queries against rotated, scaled and layered 2D boxes. Boxes are created in a 2D
 * world, either one reached through a PhysicsWorld or one standing alone, and overlapPoint is
 * asked which box contains a point. The first test changes its scene as it goes, so each later
 * query depends on the boxes disabled, destroyed or moved before it.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_2d.h"

namespace bv::physics {
namespace {

Collider2DId addBox(PhysicsWorld2D& w, Vector3 at, Vector2 size, float rotation = 0,
                    std::uint64_t user = 0, int layer = 0) {
  Box2DDesc d;
  d.position = at;
  d.size = size;
  d.rotation = rotation;
  d.user = user;
  d.layer = layer;
  return w.createBox(d);
}

TEST(Physics2D, PointQueryPicksTheFrontMostContainingBox) {
  PhysicsWorld world;
  PhysicsWorld2D& w = world.world2D();
  Collider2DId back = addBox(w, {0, 0, 0}, {2, 2}, 0, 1);
  // Lies inside the back box in x and y, but its smaller z puts it in front. It is also the only
  // box on layer 3, which the mask query below uses.
  Collider2DId front = addBox(w, {0.5f, 0, -1}, {1, 1}, 0, 2, 3);
  Collider2DId diamond = addBox(w, {5, 0, 0}, {2, 2}, 45, 3);
  Collider2DId twin = addBox(w, {0, 0, 0}, {2, 2}, 0, 4);  // same depth as `back`, made later

  auto user = [&](Vector2 p, std::uint32_t mask = kAllLayers) {
    auto hit = w.overlapPoint(p, mask);
    // 0 stands for no hit, which works because the boxes in this test have users 1 to 4.
    return hit ? hit->user : 0;
  };
  EXPECT_EQ(user({0.5f, 0}), 2u);
  EXPECT_EQ(user({-0.5f, 0}), 1u);  // only the back pair; the earlier one wins
  EXPECT_EQ(user({1, 1}), 1u);      // edges count
  EXPECT_EQ(user({1.01f, 0}), 0u);
  EXPECT_EQ(user({6.2f, 0}), 3u);  // the diamond reaches 1.41 along x
  // Inside the box if it were not rotated, as x reaches 6 and y reaches 1. In the diamond the
  // offsets must sum to at most 1.41, and 1 + 0.9 is more.
  EXPECT_EQ(user({6.0f, 0.9f}), 0u);
  EXPECT_EQ(user({0.5f, 0}, ~(1u << 3)), 1u);

  w.setEnabled(front, false);
  EXPECT_EQ(user({0.5f, 0}), 1u);
  w.destroy(back);
  EXPECT_FALSE(w.isValid(back));
  EXPECT_EQ(user({0.5f, 0}), 4u);
  w.setPose(twin, {10, 10, 0}, 0);
  EXPECT_EQ(user({10.5f, 10.5f}), 4u);
  EXPECT_FALSE(w.overlapPoint({0.5f, 0}));
  (void)diamond;
}

TEST(Physics2D, ScaleAndOffsetMoveTheBox) {
  PhysicsWorld2D w;
  Box2DDesc d;
  d.size = {1, 1};
  d.offset = {1, 0};
  d.scale = {2, 1};
  Collider2DId id = w.createBox(d);
  // The scale applies to the offset as well as the size: 1 * 2 puts the centre at 2, and the box
  // spans x from 1 to 3.
  EXPECT_TRUE(w.overlapPoint({2.9f, 0}));  // centre at 2, half width 1
  EXPECT_FALSE(w.overlapPoint({0.9f, 0}));
  // Layer 40 has no bit in a 32-bit layer mask. Creation must then return an empty id, and an
  // update must leave the existing box as it was.
  d.layer = 40;
  EXPECT_FALSE(w.createBox(d));
  w.setBox(id, d);  // rejected, unchanged
  EXPECT_EQ(w.box(id).layer, 0);
}

}  // namespace
}  // namespace bv::physics
