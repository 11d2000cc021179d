/*
 * Checks a smooth path sampled by distance and a component that walks an object along such a path.
 * The path is tested alone first, for length, clamping, wrapping and degenerate input. The mover
 * tests then build waypoint objects in a fixture runtime and set loop and speed before a frame
 * runs. The first frame puts the walker on its path, and from then on the distance covered is
 * speed times time.
 */
#include "platform/kits/spline_mover.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/kits/spline_path.h"

namespace bv::kits {
namespace {

TEST(SplinePath, PassesThroughItsWaypointsAndMeasuresItsLength) {
  // A straight open path is its own polyline.
  SplinePath line({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}, false);
  EXPECT_NEAR(line.length(), 10.0f, 1e-3f);
  EXPECT_NEAR(Vector3::distance(line.sample(4).position, {4, 0, 0}), 0.0f, 1e-3f);
  EXPECT_NEAR(line.sample(7).tangent.x, 1.0f, 1e-4f);
  // Clamped at the ends of an open path.
  EXPECT_NEAR(Vector3::distance(line.sample(-3).position, {0, 0, 0}), 0.0f, 1e-4f);
  EXPECT_NEAR(Vector3::distance(line.sample(25).position, {10, 0, 0}), 0.0f, 1e-4f);

  // A closed square: rounder than the 40 m polyline, no longer than its circumscribed circle,
  // through every corner, and wrapped.
  SplinePath square({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  // The lower bound is the circle inside the square, 10 * pi = 31.4; the upper lies just above the
  // circle through its corners, 14.14 * pi = 44.43.
  EXPECT_GT(square.length(), 31.4f);
  EXPECT_LT(square.length(), 44.5f);
  float nearest = 100;
  // With steps of 0.05 m some sample lies at most 0.025 m along the curve from the corner, so the
  // 0.05 limit cannot miss it by bad luck.
  for (float d = 0; d < square.length(); d += 0.05f)
    nearest = std::min(nearest, Vector3::distance(square.sample(d).position, {10, 0, 10}));
  EXPECT_LT(nearest, 0.05f);
  const Vector3 a = square.sample(3).position, b = square.sample(3 + square.length()).position;
  EXPECT_LT(Vector3::distance(a, b), 1e-3f);
}

TEST(SplinePath, DegeneratePathsSampleSafely) {
  EXPECT_TRUE(SplinePath({}, true).empty());
  EXPECT_EQ(SplinePath({}, false).sample(3).position, Vector3::zero());
  SplinePath one({{2, 0, 2}}, true);
  // A closed path of length 0 has nothing to wrap by, so a distance of 5 must still give the
  // single point.
  EXPECT_EQ(one.length(), 0.0f);
  EXPECT_EQ(one.sample(5).position, (Vector3{2, 0, 2}));
  // Repeated waypoints are merged rather than producing NaN.
  SplinePath repeated({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, false);
  EXPECT_NEAR(repeated.length(), 5.0f, 1e-3f);
  EXPECT_NEAR(repeated.sample(2.5f).position.x, 2.5f, 1e-3f);
}

class SplineMoverTest : public ::testing::Test {
 protected:
  // The waypoints are transforms of separate objects, listed in walking order. Nothing moves until
  // the caller advances the runtime.
  SplineMover& walker(std::vector<Vector3> points, bool loop, float speed) {
    GameObject& o = runtime.createObject("Walker");
    SplineMover* m = o.addComponent<SplineMover>();
    for (Vector3 p : points) {
      GameObject& w = runtime.createObject("Waypoint");
      w.transform().setPosition(p);
      m->waypoints.emplace_back(&w.transform());
    }
    m->loop = loop;
    m->speed = speed;
    return *m;
  }
  Runtime runtime;
};

TEST_F(SplineMoverTest, WalksAtItsSpeedFacingAlongThePathAndChangesSpeed) {
  SplineMover& m = walker({{0, 0, 0}, {0, 0, 100}}, false, 2);
  runtime.advanceFrames(1);  // starts: placed at the first waypoint
  runtime.advance(5);
  EXPECT_NEAR(m.transform().position().z, 10.0f, 0.1f);
  EXPECT_NEAR(m.transform().forward().z, 1.0f, 1e-3f);
  // The new speed counts from here on: 10 m so far plus 5 s at 4 m/s gives 30 m. With -1 taken as
  // 0 the walker stays at 30 instead of backing up to 29.
  m.ChangeSpeed(4);
  runtime.advance(5);
  EXPECT_NEAR(m.transform().position().z, 30.0f, 0.2f);
  m.ChangeSpeed(-1);  // taken as standing still
  runtime.advance(1);
  EXPECT_NEAR(m.transform().position().z, 30.0f, 0.2f);
}

TEST_F(SplineMoverTest, AnOpenPathStopsAtItsEndAndALoopGoesRound) {
  SplineMover& open = walker({{0, 0, 0}, {6, 0, 0}}, false, 3);
  SplineMover& loop = walker({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, 5);
  runtime.advanceFrames(1);
  runtime.advance(3);
  // 6 m at 3 m/s take 2 s, so the open walker has been at its end for a second.
  EXPECT_TRUE(open.finished());
  EXPECT_NEAR(open.transform().position().x, 6.0f, 1e-3f);
  const float lap = loop.path().length() / 5.0f;
  // The loop walker has used 3 s of its lap; the rest of the lap brings it back to the first
  // waypoint.
  runtime.advance(lap - 3);
  EXPECT_FALSE(loop.finished());
  EXPECT_LT(Vector3::distance(loop.transform().position(), {0, 0, 0}), 0.2f);
}

TEST_F(SplineMoverTest, FewerThanTwoWaypointsLeaveTheObjectWhereItIs) {
  // The lone waypoint is away from the object, so being placed on it would show up in the exact
  // comparison below.
  SplineMover& m = walker({{5, 0, 5}}, true, 3);
  m.transform().setPosition({1, 0, 1});
  runtime.advance(1);
  EXPECT_EQ(m.transform().position(), (Vector3{1, 0, 1}));
}

}  // namespace
}  // namespace bv::kits
