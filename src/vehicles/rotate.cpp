/*
 * Turns the object by a frame's share of its spin: `rot` (0, 90, 0), `speed` 2 and 0.02 s give 3.6
 * degrees.
 */
#include "vehicles/rotate.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void Rotate::update() {
  transform().rotate(rot * (speed * runtime().time().deltaTime()), Space::Self);
}

void Rotate::reflect(TypeBuilder<Rotate>& t) {
  t.field("rot", &Rotate::rot).field("speed", &Rotate::speed).method("StopRotation", &Rotate::StopRotation);
}

}  // namespace bv
