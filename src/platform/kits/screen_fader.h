#pragma once
// The screen fader: a full-screen cover whose opacity fades to black, stays while a step
// runs, and fades back. One per runtime (`runtime.service<kits::ScreenFader>()`); state
// only, the front end draws the cover. The fade runs in the caller's routine, so it ends
// with its caller; a new fade takes over the cover from where it is. Main thread only.

#include "platform/core/routine.h"
#include "platform/math/color.h"

namespace bv::kits {

class ScreenFader {
 public:
  Color color{0.0f, 0.0f, 0.0f, 1.0f};

  // 0: clear, 1: fully covered.
  [[nodiscard]] float alpha() const { return alpha_; }
  void setAlpha(float alpha);

  // Fades to `target` over `seconds` of game time, one step per frame.
  Routine fadeTo(float target, float seconds);
  // Fades out over `outSeconds`, runs `step` to its end, fades back in over `inSeconds`.
  Routine fadeOutRunFadeIn(float outSeconds, Routine step, float inSeconds);

 private:
  float alpha_ = 0.0f;
  unsigned fade_ = 0;  // the fade in charge of the cover
};

}  // namespace bv::kits
