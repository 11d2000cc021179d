/*
 * Checks the easing curves through properties that whole groups share, and through fixed values at
 * t = 0.5. The loops cast each index below kEaseCount to an Ease and choose a group by the prefix
 * of its name. This relies on enumerators running from zero without gaps and on each Out curve
 * directly following its In curve.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace bv::tween {
namespace {

Ease easeAt(int i) {
  return static_cast<Ease>(i);
}
std::string nameOf(Ease e) {
  return bvEnumNames(e)[static_cast<size_t>(e)];
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  std::set<std::string> names;
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = easeAt(i);
    SCOPED_TRACE(nameOf(e));
    names.insert(nameOf(e));
    EXPECT_NEAR(0.0f, evaluate(e, 0.0f), 1e-6f);
    EXPECT_NEAR(1.0f, evaluate(e, 1.0f), 1e-6f);
    EXPECT_EQ(evaluate(e, 0.0f), evaluate(e, -3.0f));
    EXPECT_EQ(evaluate(e, 1.0f), evaluate(e, 7.0f));
  }
  // The set drops duplicates, so equal sizes mean that each index has its own name.
  EXPECT_EQ(static_cast<size_t>(kEaseCount), names.size());
}

TEST(EaseTest, KnownMidpoints) {
  // An Out value is one minus its In value: InCubic gives 0.5 cubed = 0.125, OutCubic 0.875. Back
  // and Elastic leave the 0 to 1 range on purpose.
  const std::pair<Ease, float> cases[] = {
      {Ease::Linear, 0.5f},
      {Ease::InQuad, 0.25f},
      {Ease::OutQuad, 0.75f},
      {Ease::InCubic, 0.125f},
      {Ease::OutCubic, 0.875f},
      {Ease::InQuart, 0.0625f},
      {Ease::InQuint, 0.03125f},
      {Ease::InSine, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, std::sqrt(0.5f)},
      {Ease::InExpo, 0.03125f},
      {Ease::OutExpo, 0.96875f},
      {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
      {Ease::InBack, -0.0876975f},
      {Ease::OutBack, 1.0876975f},
      {Ease::InElastic, -0.015625f},
      {Ease::OutElastic, 1.015625f},
      {Ease::OutBounce, 0.765625f},
      {Ease::InBounce, 0.234375f},
  };
  for (const auto& [e, expected] : cases) {
    EXPECT_NEAR(expected, evaluate(e, 0.5f), 1e-5f) << nameOf(e);
  }
}

TEST(EaseTest, InOutCurvesAreHalfwayAtTheMiddleAndPointSymmetric) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = easeAt(i);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (nameOf(e).rfind("InOut", 0) != 0) continue;
    SCOPED_TRACE(nameOf(e));
    EXPECT_NEAR(0.5f, evaluate(e, 0.5f), 1e-5f);
    for (float t : {0.1f, 0.3f, 0.45f}) {
      EXPECT_NEAR(1.0f, evaluate(e, t) + evaluate(e, 1.0f - t), 1e-5f) << t;
    }
  }
}

TEST(EaseTest, OutCurvesMirrorTheirInCurves) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease in = easeAt(i);
    // InOut names also begin with In and have to be excluded separately.
    if (nameOf(in).rfind("In", 0) != 0 || nameOf(in).rfind("InOut", 0) == 0) continue;
    Ease out = easeAt(i + 1);
    // Stops the test if the enumerators are reordered, before unrelated curves are compared.
    ASSERT_EQ("Out" + nameOf(in).substr(2), nameOf(out));
    for (float t : {0.2f, 0.5f, 0.9f}) {
      EXPECT_NEAR(evaluate(out, t), 1.0f - evaluate(in, 1.0f - t), 1e-5f) << nameOf(out) << t;
    }
  }
}

}  // namespace
}  // namespace bv::tween
