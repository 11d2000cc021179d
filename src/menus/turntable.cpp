/*
 * Adds a small turn to the object each frame, scaled by elapsed time so the speed does not depend
 * on the frame rate.
 */
#include "menus/turntable.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

namespace bv::menus {

void Turntable::reflect(TypeBuilder<Turntable>& t) { t.field("degreesPerSecond", &Turntable::degreesPerSecond); }

void Turntable::update() {
  // At 30 degrees per second, a frame of 0.02 s turns 0.6 degrees.
  float step = degreesPerSecond * runtime().time().unscaledDeltaTime();
  // With the step on the left, the turn is about the parent's vertical axis, even when the object
  // itself is tilted.
  transform().setLocalRotation(Quaternion::euler(0, step, 0) * transform().localRotation());
}

}  // namespace bv::menus
