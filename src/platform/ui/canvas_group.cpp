/*
 * Registers alpha through its accessors, unlike the plain fields, so that values written by
 * reflection pass the same checks in setAlpha().
 */
#include "platform/ui/canvas_group.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/math/mathf.h"

namespace bv::ui {

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.property<float>("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::setAlpha(float alpha) {
  // NaN keeps the previous alpha; 1.5 would be stored as 1.
  if (std::isnan(alpha)) return;
  alpha_ = mathf::clamp01(alpha);
}

}  // namespace bv::ui
