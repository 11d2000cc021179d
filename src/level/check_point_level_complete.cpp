/*
 * When something tagged Player enters, it freezes PlayerBike and has the level manager check for
 * completion.
 */
#include "level/check_point_level_complete.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

void CheckPointLevelComplete::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  level::setKinematic(PlayerBike.get(), true);
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    // The count is cleared before the check, so that OnLevelCheck() runs with no objectives left.
    level->Objectives = 0;
    level->OnLevelCheck();
  }
}

void CheckPointLevelComplete::reflect(TypeBuilder<CheckPointLevelComplete>& t) {
  t.field("PlayerBike", &CheckPointLevelComplete::PlayerBike);
}

}  // namespace bv
