/*
 * Finds the weapon inventory that should receive the gun, sends it the weapon number and removes
 * the pick-up. start looks up a fallback inventory once; on entry, an inventory in the player's
 * own hierarchy is preferred to it.
 */
#include "level/gun_pick_up.h"

#include "level/level_helpers.h"
#include "platform/core/reflect.h"
#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"

namespace bv {

namespace {
// The object at or below `object` that carries the weapon inventory.
GameObject* inventoryBelow(GameObject& object) {
  // Tests the object before its children and goes depth first, so the first match in child order
  // wins.
  if (object.getComponent(GunPickUp::kInventoryType)) return &object;
  for (Transform* child : object.transform().children()) {
    if (GameObject* found = inventoryBelow(child->gameObject())) return found;
  }
  return nullptr;
}
}  // namespace

void GunPickUp::start() {
  // An assigned inventory is kept; otherwise the first match in the scenes is taken.
  if (inventory) return;
  for (GameObject* object : runtime().objectsInScenes()) {
    if (object->getComponent(kInventoryType)) {
      inventory = object;
      return;
    }
  }
}

void GunPickUp::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player") || !inventory) return;
  // The inventory of the entering player, else the scene's one.
  GameObject* weapons = inventoryBelow(other.gameObject().transform().root().gameObject());
  if (!weapons) weapons = inventory.get();
  weapons->sendMessage("selectPickedWeapons", index);
  level::playSource(audio.get());
  // The marker sits on this object, so it is dealt with before the object is destroyed.
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->DestroyItem();
  runtime().destroy(&gameObject());
}

void GunPickUp::reflect(TypeBuilder<GunPickUp>& t) {
  t.field("inventory", &GunPickUp::inventory).field("audio", &GunPickUp::audio).field("index", &GunPickUp::index);
}

}  // namespace bv
