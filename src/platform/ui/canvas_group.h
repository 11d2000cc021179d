#pragma once
// CanvasGroup: fades and gates a whole subtree. The event system refuses a widget when an
// enabled group on it or above it does not block raycasts (taps pass through), is not
// interactable, or has alpha 0 (nothing to see). A group with ignoreParentGroups stops the
// walk up. Alpha is kept in [0, 1].

#include "platform/core/component.h"

namespace bv::ui {

class CanvasGroup : public Behaviour {
  BV_COMPONENT(CanvasGroup, Behaviour)
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float alpha() const { return alpha_; }
  void setAlpha(float alpha);  // clamped; NaN is ignored

  static void reflect(TypeBuilder<CanvasGroup>& t);

 private:
  float alpha_ = 1.0f;
};

}  // namespace bv::ui
