/*
 * Maps linear tween progress to eased progress along a chosen curve. A few curves are computed
 * directly; the rest come from a family's In formula, mirrored for Out and joined from two halves
 * for In-Out. The family and variant are worked out from the enum's numeric order, so inserting or
 * reordering values there changes which curve is drawn. Back and elastic curves leave the 0 to 1
 * range on the way.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace bv::tween {

namespace {

using mathf::kPi;

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolic arcs that meet at height 1. As n equals d squared, the first arc reaches 1 at t =
// 1/d; there the second gives 0.25 + 0.75, also 1.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The In curve of a family; the Out and In-Out curves are built from it.
float in(Ease family, float t) {
  switch (family) {
    case Ease::InQuad:
      return t * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::InExpo:
      // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::InElastic:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return -std::pow(2.0f, 10.0f * t - 10.0f) *
             std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    default:
      return t;
  }
}

// Flips the curve in both time and value: for InQuad at t = 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
float out(Ease family, float t) {
  return 1.0f - in(family, 1.0f - t);
}

// Each half runs its curve at double speed and half height, meeting at 0.5. For InQuad at t =
// 0.75, out() gives 0.75 at 0.5, so the result is 0.875.
float inOut(Ease family, float t) {
  return t < 0.5f ? in(family, 2.0f * t) * 0.5f : 0.5f + out(family, 2.0f * t - 1.0f) * 0.5f;
}

}  // namespace

float evaluate(Ease ease, float t) {
  // The formulas rely on this range; InCirc would take the root of a negative number for t above
  // 1.
  t = mathf::clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBack: {
      // The usual In-Out back overshoots by its own, larger constant.
      float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      u -= 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InOutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) * 0.5f
                      : std::pow(2.0f, -20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    default:
      break;
  }
  // Families are laid out In, Out, In-Out from InQuad on.
  int index = static_cast<int>(ease) - static_cast<int>(Ease::InQuad);
  // The integer division rounds down to the family's In member: index 5 gives 3, and 5 % 3 = 2
  // then selects inOut().
  auto family = static_cast<Ease>(static_cast<int>(Ease::InQuad) + index / 3 * 3);
  switch (index % 3) {
    case 0:
      return in(family, t);
    case 1:
      return out(family, t);
    default:
      return inOut(family, t);
  }
}

}  // namespace bv::tween
