/*
 * Turns trigger events into two pace changes, with isEnterInDanger as the latch that lets a change
 * through only when the state flips.
 */
#include "enemies/check_voilance_area.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/kits/spline_mover.h"
#include "platform/physics/collider.h"

namespace bv {

void CheckVoilanceArea::start() { my_Animator = getComponent<animation::Animator>(); }

void CheckVoilanceArea::onTriggerEnter(Collider& other) {
  if (!other.compareTag("HitBox") || isEnterInDanger) return;
  isEnterInDanger = true;
  setPace(kRunSpeed, 4.0f);
}

void CheckVoilanceArea::onTriggerExit(Collider& other) {
  if (!other.compareTag("HitBox") || !isEnterInDanger) return;
  isEnterInDanger = false;
  setPace(kWalkSpeed, 0.0f);
}

// The mover is looked up on each change, the animator once in start(); a missing one is skipped
// and the other still follows.
void CheckVoilanceArea::setPace(float speed, float vertical) {
  if (auto* mover = getComponentInParent<kits::SplineMover>(true)) mover->ChangeSpeed(speed);
  if (animation::Animator* animator = my_Animator.get()) animator->setFloat("vertical", vertical);
}

void CheckVoilanceArea::reflect(TypeBuilder<CheckVoilanceArea>&) {}

}  // namespace bv
