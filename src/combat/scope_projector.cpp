/*
 * Stores its object in the level manager's _scopeProjector, where ScopeUI looks it up; without a
 * level manager nothing happens.
 */
#include "combat/scope_projector.h"

#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv {

void ScopeProjector::onEnable() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->_scopeProjector = Ref<GameObject>(&gameObject());
  }
}

}  // namespace bv
