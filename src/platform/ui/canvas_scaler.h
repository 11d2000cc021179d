#pragma once
// CanvasScaler: how big the UI of a canvas is on the screen. With ScaleWithScreenSize the
// factor blends, in log space, the width and height ratios of the screen to the reference
// resolution (matchWidthOrHeight 0 = width, 1 = height), or takes the smaller (Expand) or
// larger (Shrink) ratio. The screen size is the event system's unless set here.

#include <array>
#include <optional>

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace bv::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
inline std::array<const char*, 2> bvEnumNames(ScaleMode) {
  return {"ConstantPixelSize", "ScaleWithScreenSize"};
}
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
inline std::array<const char*, 3> bvEnumNames(ScreenMatchMode) {
  return {"MatchWidthOrHeight", "Expand", "Shrink"};
}

class CanvasScaler : public Behaviour {
  BV_COMPONENT(CanvasScaler, Behaviour)
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  // Pixels of the screen this canvas is shown on.
  Vector2 screenSize() const;
  void setScreenSize(Vector2 pixels) { screenOverride_ = pixels; }
  void clearScreenSize() { screenOverride_.reset(); }
  // Always positive and finite: degenerate sizes or settings give 1.
  float computedScaleFactor() const;

  static void reflect(TypeBuilder<CanvasScaler>& t);

 private:
  std::optional<Vector2> screenOverride_;
};

}  // namespace bv::ui
