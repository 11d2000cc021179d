/*
 * Reacts to a collider only if both a chase and an AI driver are found on it or above it, so other
 * traffic and the player pass without effect.
 */
#include "level/check_enemy_car_cross_trigger.h"

#include "level/check_distance.h"
#include "level/level_helpers.h"
#include "level/links/ai_car_driver.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void CheckEnemyCarCrossTrigger::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.getComponentInParent<CheckDistance>(true)) return;
  if (!entering.getComponentInParent<AiCarDriver>(true)) return;
  // Turning the collider off keeps further parts of the vehicle from triggering the gate again.
  level::setBoxCollider(gameObject(), false);
  level::childOn(gameObject(), 0);
  level::childOn(gameObject(), 1);
}

void CheckEnemyCarCrossTrigger::reflect(TypeBuilder<CheckEnemyCarCrossTrigger>&) {}

}  // namespace bv
