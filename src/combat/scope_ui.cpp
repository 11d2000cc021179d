/*
 * Sets the local scale of the projector that ScopeProjector stored, and on disabling sets it to 1
 * whatever it was before; with none stored it does nothing.
 */
#include "combat/scope_ui.h"

#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv {

void ScopeUI::onEnable() { scaleProjector(kEnlarged); }
void ScopeUI::onDisable() { scaleProjector(1.0f); }

void ScopeUI::scaleProjector(float scale) {
  LevelManager* level = LevelManager::Instance(runtime());
  if (level && level->_scopeProjector) level->_scopeProjector->transform().setLocalScale(Vector3::one() * scale);
}

}  // namespace bv
