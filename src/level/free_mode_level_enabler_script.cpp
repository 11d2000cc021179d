/*
 * Selects a mission template on the level manager and starts it when the player enters, then
 * clears the selection when the player leaves. Enabling and disabling the marker shows and hides
 * its mini-map item, if it has one.
 */
#include "level/free_mode_level_enabler_script.h"

#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"

namespace bv {

void FreeModeLevelEnablerScript::onEnable() {
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->ShowItem();
}

void FreeModeLevelEnablerScript::onDisable() {
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->HideItem();
}

void FreeModeLevelEnablerScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    // Set first, because the start call takes no argument and the manager has no other word of
    // which template was entered.
    level->levelForInstantiate = Level;
    level->FreeModeLevelStart();
  }
}

void FreeModeLevelEnablerScript::onTriggerExit(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (LevelManager* level = LevelManager::Instance(runtime())) level->levelForInstantiate = nullptr;
}

void FreeModeLevelEnablerScript::reflect(TypeBuilder<FreeModeLevelEnablerScript>& t) {
  t.field("Level", &FreeModeLevelEnablerScript::Level);
}

}  // namespace bv
