/*
 * Overrides the travel of the wheels present at start; wheels added later keep their own.
 */
#include "vehicles/set_wheel_collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/wheel_collider.h"

namespace bv {

void setWheelCollider::start() {
  for (WheelCollider* wheel : gameObject().getComponentsInChildren<WheelCollider>(true))
    wheel->setSuspensionDistance(kSuspensionDistance);
}

}  // namespace bv
