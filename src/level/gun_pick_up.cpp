#include "level/gun_pick_up.h"

#include "level/level_helpers.h"
#include "level/links/picked_weapons.h"
#include "platform/core/reflect.h"
#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"

namespace bv {

void GunPickUp::start() {
  if (inventory) {
    inventoryFound_ = level::interfaceOn<PickedWeapons>(*inventory) != nullptr;
  } else if (auto* found = level::findInterface<PickedWeapons>(runtime())) {
    if (auto* component = dynamic_cast<Component*>(found)) inventory = &component->gameObject();
    inventoryFound_ = true;
  }
}

void GunPickUp::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player") || !inventoryFound_) return;
  // The inventory on the entering player, else the scene's one.
  GameObject& root = other.gameObject().transform().root().gameObject();
  PickedWeapons* weapons = level::interfaceOn<PickedWeapons>(root);
  if (!weapons && inventory) weapons = level::interfaceOn<PickedWeapons>(*inventory);
  if (!weapons) return;
  weapons->selectPickedWeapons(index);
  level::playSource(audio.get());
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->DestroyItem();
  runtime().destroy(&gameObject());
}

void GunPickUp::reflect(TypeBuilder<GunPickUp>& t) {
  t.field("inventory", &GunPickUp::inventory).field("audio", &GunPickUp::audio).field("index", &GunPickUp::index);
}

}  // namespace bv
