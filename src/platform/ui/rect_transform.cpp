/*
 * Computes a box from its parents on every call, with nothing cached: rect() asks the parent for
 * size(), which calls the parent's rect(), until a root screen canvas or a missing parent box ends
 * the climb.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"

namespace bv::ui {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta;
  const Canvas* canvas = getComponent<Canvas>();
  if (canvas && canvas->isRootCanvas() && canvas->renderMode != RenderMode::WorldSpace) {
    size = canvas->canvasSize();
  } else if (const GameObject* parent = gameObject().parentObject()) {
    if (const RectTransform* p = parent->getComponent<RectTransform>()) {
      // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 780.
      size = size + Vector2::scale(p->size(), anchorMax - anchorMin);
    }
  }
  // The pivot is the origin: width 100 with pivot 0.5 starts at x = -50.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace bv::ui
