#pragma once
// Easing curves: maps the linear progress t of a tween (0..1) to the fraction of the way
// covered. Every curve gives 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot in
// between. In-Out curves are the In curve over the first half and the Out curve over the
// second. t outside 0..1 is clamped.

#include <array>

namespace bv::tween {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = 31;

// Names in scene data, in enumeration order ("Linear", "InQuad", ...).
inline std::array<const char*, kEaseCount> bvEnumNames(Ease) {
  return {"Linear",
          "InQuad", "OutQuad", "InOutQuad",
          "InCubic", "OutCubic", "InOutCubic",
          "InQuart", "OutQuart", "InOutQuart",
          "InQuint", "OutQuint", "InOutQuint",
          "InSine", "OutSine", "InOutSine",
          "InExpo", "OutExpo", "InOutExpo",
          "InCirc", "OutCirc", "InOutCirc",
          "InBack", "OutBack", "InOutBack",
          "InElastic", "OutElastic", "InOutElastic",
          "InBounce", "OutBounce", "InOutBounce"};
}
// clang-format on

float evaluate(Ease ease, float t);

}  // namespace bv::tween
