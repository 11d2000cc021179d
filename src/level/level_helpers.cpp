#include "level/level_helpers.h"

#include "level/links/ai_car_driver.h"
#include "platform/physics/rigidbody.h"

namespace bv::level {

bool isPlayerOrOwnVehicle(const GameObject& other) {
  if (other.compareTag("Player")) return true;
  return other.compareTag("Bike") && other.getComponentInParent<AiCarDriver>(true) == nullptr;
}

void setKinematic(GameObject* object, bool kinematic) {
  if (!object) return;
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(kinematic);
}

}  // namespace bv::level
