/*
 * Fails the level when a collider tagged "EndGame" enters this trigger; the loss is recorded
 * before OnLevelCheck, because that call reads it to choose the ending.
 */
#include "level/last_path_trigger.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void LastPathTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("EndGame")) return;
  GameManager::Instance(runtime()).lose(GameManager::kGotAway);
  if (LevelManager* level = LevelManager::Instance(runtime())) level->OnLevelCheck();
}

void LastPathTrigger::reflect(TypeBuilder<LastPathTrigger>&) {}

}  // namespace bv
