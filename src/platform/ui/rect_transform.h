#pragma once
// RectTransform: the layout box of a UI object, next to its Transform (which it does not
// replace or drive). Anchors are fractions of the parent's box, the pivot a fraction of
// this box, sizeDelta the size beyond the anchors' span, anchoredPosition the pivot's offset
// from the anchor point. A front end lays UI out from these; headless code reads rect().

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace bv::ui {

class RectTransform final : public Component {
  BV_COMPONENT(RectTransform, Component)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 anchoredPosition;

  // The box in its own space, relative to the pivot: a root screen-space canvas spans the
  // screen divided by its scale factor; another object's size is its parent's size times
  // the anchor span plus sizeDelta (a parent without RectTransform counts as zero size).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }

  static void reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace bv::ui
