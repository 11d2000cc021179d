#pragma once
// Canvas: the root of a tree of UI widgets. A disabled Canvas hides everything below it
// (the event system treats its widgets as not visible).

#include <array>

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace bv::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
inline std::array<const char*, 3> bvEnumNames(RenderMode) {
  return {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
}

class Canvas : public Behaviour {
  BV_COMPONENT(Canvas, Behaviour)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // No Canvas on any parent.
  bool isRootCanvas() const;
  // The CanvasScaler's factor on this object, else 1.
  float scaleFactor() const;
  // The screen in canvas units (screen pixels / scaleFactor).
  Vector2 canvasSize() const;

  static void reflect(TypeBuilder<Canvas>& t);
};

}  // namespace bv::ui
