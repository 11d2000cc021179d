/*
 * Checks the math types against values worked out by hand: rotations, scalar helpers, vectors, a
 * transform matrix, a rectangle and saturating integers. The tests are independent and keep no
 * shared state. Rotation results mostly go through one tolerant vector comparison, because float
 * trigonometry rarely lands on exact values. Many cases sit on edges, such as zero vectors,
 * opposite directions and range limits, where the convention matters more than the formula.
 */
#include <gtest/gtest.h>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/saturating.h"

namespace bv {
namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Quaternion, EulerRoundTripsThroughZThenXThenY) {
  // The cases cover single axes, mixed axes and angles above 180, such as 270, which must come
  // back as 270 and not -90.
  const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},   {0, 45, 0},    {0, 0, 60},
                           {10, 20, 30}, {80, 170, 5}, {350, 10, 200}, {45, 270, 315}};
  for (Vector3 euler : cases) {
    Quaternion q = Quaternion::euler(euler);
    // Different angle triples can describe one rotation, so the turned forward and up axes are
    // compared; two axes pin down the whole rotation.
    expectNear(Quaternion::euler(q.eulerAngles()) * Vector3::forward(), q * Vector3::forward());
    expectNear(Quaternion::euler(q.eulerAngles()) * Vector3::up(), q * Vector3::up());
    // {350, 10, 200} is skipped here and judged by its axes alone.
    if (euler.x < 90) expectNear(q.eulerAngles(), euler);
  }
}

TEST(Quaternion, AxisConventionsAreLeftHandedYUp) {
  expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // Z is applied before X, X before Y.
  Quaternion composed = Quaternion::euler(0, 30, 0) * Quaternion::euler(20, 0, 0) *
                        Quaternion::euler(0, 0, 10);
  EXPECT_TRUE(composed == Quaternion::euler(20, 30, 10));
}

TEST(Quaternion, LookRotationFacesTheDirection) {
  // Straight up and almost straight down are parallel or nearly parallel to the up axis, where a
  // cross product with up degenerates. Lengths vary, hence the normalized() below.
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
  for (Vector3 d : directions) {
    Quaternion q = Quaternion::lookRotation(d);
    expectNear(q * Vector3::forward(), d.normalized());
  }
  expectNear(Quaternion::lookRotation({1, 0, 0}) * Vector3::up(), Vector3::up());
  // A zero vector has no direction, so the result is no rotation.
  EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, SlerpHalfwayAndAngle) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::euler(0, 90, 0);
  expectNear(Quaternion::slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0});
  expectNear(Quaternion::lerp(a, b, 0.5f).eulerAngles(), {0, 45, 0});
  EXPECT_NEAR(Quaternion::angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::angle(b, b), 0.0f, 1e-3f);
  // The shorter arc is taken even when the quaternions sit on opposite hemispheres.
  Quaternion negated{-b.x, -b.y, -b.z, -b.w};
  expectNear(Quaternion::slerp(a, negated, 0.5f).eulerAngles(), {0, 45, 0});
  // The factor is clamped: 2 ends at b instead of turning on to 180 degrees.
  EXPECT_TRUE(Quaternion::slerp(a, b, 2.0f) == b);
  EXPECT_NEAR(Quaternion::angle(a, Quaternion::rotateTowards(a, b, 30)), 30.0f, 1e-2f);
}

TEST(Quaternion, AngleAxisAndFromTo) {
  expectNear(Quaternion::angleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
  expectNear(Quaternion::fromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3::right(),
             Vector3::forward());
  // Opposite vectors have a zero cross product and so no unique axis; only the end direction is
  // checked.
  expectNear(Quaternion::fromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3::right(),
             Vector3::left());
}

TEST(Mathf, AngleAndScalarHelpers) {
  struct Case {
    float input;
    float wrapped;
  };
  // The range is half open, -180 included and 180 excluded, so 180 and -540 both give -180.
  for (Case c : {Case{0, 0}, Case{180, -180}, Case{-180, -180}, Case{190, -170},
                 Case{-190, 170}, Case{720, 0}, Case{359, -1}, Case{-540, -180}}) {
    EXPECT_NEAR(mathf::wrapAngle(c.input), c.wrapped, 1e-4f) << c.input;
  }
  // The shorter way from 350 to 10 passes through 0, giving +20 rather than -340.
  EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
  // Unlike fmod, a negative input wraps into the range: -1 + 5 = 4.
  EXPECT_FLOAT_EQ(mathf::repeat(-1, 5), 4);
  EXPECT_FLOAT_EQ(mathf::sign(0), 1);
  EXPECT_FLOAT_EQ(mathf::sign(-3), -1);
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(mathf::moveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(mathf::lerpUnclamped(0, 10, 1.5f), 15);
  // Equal ends would divide by zero; the result is 0.
  EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 2, 5), 0);
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  EXPECT_EQ(mathf::roundToInt(2.5f), 2);
  EXPECT_EQ(mathf::roundToInt(3.5f), 4);
  // The value climbs to 2 and comes back: 3 is one step past the top, so 1.
  EXPECT_FLOAT_EQ(mathf::pingPong(3, 2), 1);
}

TEST(Vector3, DirectionHelpers) {
  EXPECT_FLOAT_EQ(Vector3::angle({1, 0, 0}, {0, 1, 0}), 90);
  EXPECT_FLOAT_EQ(Vector3::angle({1, 0, 0}, Vector3::zero()), 0);
  EXPECT_FLOAT_EQ(Vector3::signedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90);
  EXPECT_TRUE(Vector3(1e-7f, 0, 0).normalized() == Vector3::zero());
  EXPECT_TRUE(Vector3::moveTowards({0, 0, 0}, {0, 0, 10}, 4) == Vector3(0, 0, 4));
  EXPECT_TRUE(Vector3::cross(Vector3::right(), Vector3::up()) == Vector3::forward());
  EXPECT_TRUE(Vector3::projectOnPlane({1, 1, 0}, Vector3::up()) == Vector3(1, 0, 0));
}

TEST(Matrix4x4, TrsInverseAndRect) {
  Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotate, then translate: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3, 2,
  // 3).
  expectNear(m.multiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  expectNear(m.inverse().multiplyPoint3x4({3, 2, 3}), {0, 0, 1});
  Rect r{0, 0, 2, 1};
  EXPECT_TRUE(r.contains({0, 0}));
  // The maximum edge is outside, while the minimum corner above is inside.
  EXPECT_FALSE(r.contains({2, 0.5f}));
}

TEST(Saturating, SumsAndProductsStopAtTheInt32Limits) {
  constexpr std::int32_t kMax = 2147483647;
  constexpr std::int32_t kMin = -kMax - 1;
  struct Case {
    std::int32_t a, b, sum, product;
  };
  // Negating kMin gives 2147483648, one past kMax, so that product saturates; kMin + kMax is -1
  // and must not.
  for (const Case& c : {Case{2147483600, 100, kMax, kMax}, Case{kMin, -1, kMin, kMax}, Case{kMin, kMax, -1, kMin},
                        Case{-3, 4, 1, -12}, Case{kMax, 0, kMax, 0}, Case{100, kMin, kMin + 100, kMin},
                        Case{-100, kMax, kMax - 100, kMin}}) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(saturatingMul(c.a, c.b), c.product);
  }
}

}  // namespace
}  // namespace bv
