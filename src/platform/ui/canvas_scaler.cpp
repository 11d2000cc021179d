/*
 * Turns the screen size and the scaling settings into one factor for a canvas. A size set on the
 * scaler wins over the EventSystem's, and every path out of computedScaleFactor() yields a
 * positive finite number, so callers can divide by it.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/event_system.h"

namespace bv::ui {

void CanvasScaler::reflect(TypeBuilder<CanvasScaler>& t) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

Vector2 CanvasScaler::screenSize() const {
  return screenOverride_ ? *screenOverride_ : runtime().service<EventSystem>().screenSize();
}

float CanvasScaler::computedScaleFactor() const {
  auto usable = [](float f) { return std::isfinite(f) && f > 0.0f ? f : 1.0f; };
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return usable(scaleFactor);
  Vector2 screen = screenSize();
  // Written as a negation so that NaN sizes land here too, since comparisons with NaN are false.
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) {
    return 1.0f;
  }
  float ratioW = screen.x / referenceResolution.x;
  float ratioH = screen.y / referenceResolution.y;
  float factor = 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 have
      // logs 1 and -1, which average to 0 and give factor 1, where a plain average would give
      // 1.25.
      factor = std::exp2(mathf::lerp(std::log2(ratioW), std::log2(ratioH), match));
      break;
    }
    case ScreenMatchMode::Expand:
      factor = std::min(ratioW, ratioH);
      break;
    case ScreenMatchMode::Shrink:
      factor = std::max(ratioW, ratioH);
      break;
  }
  return usable(factor);
}

}  // namespace bv::ui
