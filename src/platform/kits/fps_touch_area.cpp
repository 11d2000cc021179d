/*
 * Resolves a control's rectangle by recursing up to the root and applying each level's layout on
 * the way back down. The recursion works in canvas units and reports the scale found at the root,
 * which the public function multiplies in once at the end.
 */
#include "platform/kits/fps_touch_area.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace bv::kits {

namespace {
// Returns the box in canvas units and the canvas's scale factor.
Rect boxOf(const GameObject& object, float& scale) {
  const GameObject* parent = object.parentObject();
  auto* rect = object.getComponent<ui::RectTransform>();
  // The recursion ends at an object without a parent or without a rect transform; its box is the
  // whole screen divided by the scale.
  if (!parent || !rect) {
    Vector2 screen = object.runtime().service<ui::EventSystem>().screenSize();
    auto* canvas = object.getComponent<ui::Canvas>();
    scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Keeps the division below valid when the canvas reports no usable scale.
    if (scale <= 0.0f) scale = 1.0f;
    return {0.0f, 0.0f, screen.x / scale, screen.y / scale};
  }
  if (object.getComponent<ui::Canvas>() && !parent->getComponent<ui::RectTransform>()) {
    return boxOf(*parent, scale);  // a root canvas under a plain object still spans the screen
  }
  Rect outer = boxOf(*parent, scale);
  Vector2 low{outer.x + outer.width * rect->anchorMin.x, outer.y + outer.height * rect->anchorMin.y};
  Vector2 high{outer.x + outer.width * rect->anchorMax.x, outer.y + outer.height * rect->anchorMax.y};
  // On an 800 wide parent with both x anchors at 1, width 100, pivot 1 and position -20, the
  // anchor span is 0, the pivot lands at 780 and the box runs from 680 to 780.
  Vector2 size{high.x - low.x + rect->sizeDelta.x, high.y - low.y + rect->sizeDelta.y};
  Vector2 pivotAt{low.x + (high.x - low.x) * rect->pivot.x + rect->anchoredPosition.x,
                  low.y + (high.y - low.y) * rect->pivot.y + rect->anchoredPosition.y};
  return {pivotAt.x - size.x * rect->pivot.x, pivotAt.y - size.y * rect->pivot.y, size.x, size.y};
}
}  // namespace

Rect screenRectOf(const GameObject& control) {
  float scale = 1.0f;
  Rect box = boxOf(control, scale);
  return {box.x * scale, box.y * scale, box.width * scale, box.height * scale};
}

}  // namespace bv::kits
