/*
 * Answers an accepted trigger entry by activating one referenced object; the trigger itself stays
 * on, so a later entry repeats the activation.
 */
#include "level/next_misson.h"

#include "level/level_helpers.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void NextMisson::onTriggerEnter(Collider& other) {
  if (level::isPlayerOrOwnVehicle(other.gameObject())) level::setActive(onNextCheckPoint, true);
}

void NextMisson::reflect(TypeBuilder<NextMisson>& t) {
  t.field("onNextCheckPoint", &NextMisson::onNextCheckPoint);
}

}  // namespace bv
