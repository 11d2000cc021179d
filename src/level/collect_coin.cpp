/*
 * Adds one to the level manager's coin count when something tagged Player or Bike enters, plays
 * that manager's trigger sound and switches the pick-up off.
 */
#include "level/collect_coin.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void CollectCoin::onTriggerEnter(Collider& other) {
  if (!level::isPlayerOrVehicle(other.gameObject())) return;
  LevelManager* level = LevelManager::Instance(runtime());
  if (level) level::playSource(level->TrigerAudio.get());
  gameObject().setActive(false);  // a second entry finds it switched off
  // Without a level manager the coin still disappears, but nothing is counted.
  if (level) level->coins += 1;
}

void CollectCoin::reflect(TypeBuilder<CollectCoin>&) {}

}  // namespace bv
