/*
 * Tracks the city car within reach by setting and clearing currentItsCar together with the button.
 * ChangePlayerMode reads that field when the player asks to enter a car.
 */
#include "vehicles/bike_enter.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bv {

void BikeEnter::onTriggerEnter(Collider& other) {
  if (!other.compareTag(kCityCarTag)) return;
  LevelManager* lm = LevelManager::Instance(runtime());
  // Level and body are both checked before anything changes, so the button is not shown for a
  // collider without a rigid body.
  auto* body = other.getComponentInParent<Rigidbody>(true);
  if (!lm || !body) return;
  lm->currentItsCar = Ref<GameObject>(&body->gameObject());
  level::setActive(BikeEnterBtn, true);
}

void BikeEnter::onTriggerExit(Collider& other) {
  if (!other.compareTag(kCityCarTag)) return;
  if (LevelManager* lm = LevelManager::Instance(runtime())) lm->currentItsCar = {};
  level::setActive(BikeEnterBtn, false);
}

void BikeEnter::reflect(TypeBuilder<BikeEnter>& t) { t.field("BikeEnterBtn", &BikeEnter::BikeEnterBtn); }

}  // namespace bv
