/*
 * Moves the cover's opacity in timed steps inside a coroutine. Each fade takes a new number from a
 * shared counter, and an older fade that wakes to find the number changed ends without touching
 * the opacity again.
 */
#include "platform/kits/screen_fader.h"

#include <algorithm>
#include <cmath>

namespace bv::kits {

void ScreenFader::setAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

Routine ScreenFader::fadeTo(float target, float seconds) {
  const unsigned me = ++fade_;
  const float from = alpha_;
  target = std::clamp(target, 0.0f, 1.0f);
  if (seconds > 0.0f) {
    // Steps of a 60th of a second of game time; a later fade takes the cover over.
    constexpr double kStep = 1.0 / 60.0;
    // Rounds up, so 0.04 s gives 3 steps: from 0 to 1 the cover shows 1/3, 2/3, then exactly the
    // target.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kStep)));
    for (int s = 1; s < steps; ++s) {
      co_await wait(kStep);
      if (fade_ != me) co_return;
      setAlpha(from + (target - from) * static_cast<float>(s) / static_cast<float>(steps));
    }
    co_await wait(kStep);
    if (fade_ != me) co_return;
  }
  setAlpha(target);
}

Routine ScreenFader::fadeOutRunFadeIn(float outSeconds, Routine step, float inSeconds) {
  co_await fadeTo(1.0f, outSeconds);
  co_await step;
  co_await fadeTo(0.0f, inSeconds);
}

}  // namespace bv::kits
