/*
 * Implements small trigger and spawn behaviours of a level. Coins and guns react to an entering
 * collider, act on the level manager or the weapon inventory, and then take themselves out of the
 * scene, while the sound trigger stays in place. The spawner waits for a call to SpawnPickup,
 * which reflection also exposes by name.
 */
#include "level/pick_ups.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/links/car_camera_view.h"
#include "level/links/picked_weapons.h"
#include "platform/core/reflect.h"
#include "platform/kits/minimap.h"
#include "platform/kits/random_source.h"
#include "platform/physics/collider.h"

namespace bv {

namespace {
bool playerOrVehicle(const GameObject& other) {
  return other.compareTag("Player") || other.compareTag("Bike");
}
}  // namespace

void CollectCoin::onTriggerEnter(Collider& other) {
  if (!playerOrVehicle(other.gameObject())) return;
  LevelManager* level = LevelManager::Instance(runtime());
  if (level && level->TrigerAudio) {
    level->TrigerAudio->setEnabled(true);
    level->TrigerAudio->play();
  }
  gameObject().setActive(false);  // a second entry finds it switched off
  // Without a level manager the coin still vanishes, but nothing is counted.
  if (level) level->coins += 1;
}

void GunPickUp::start() {
  // An assigned inventory is only checked for the interface and is not replaced by a search when
  // it lacks it; inventoryFound_ then stays false and the gun ignores entries.
  if (inventory) {
    inventoryFound_ = level::interfaceOn<PickedWeapons>(*inventory) != nullptr;
  } else if (auto* found = level::findInterface<PickedWeapons>(runtime())) {
    // The cast goes from the interface to the component behind it, whose object is wanted; if it
    // fails, only the entering player's root can supply the weapons.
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
  if (audio) {
    audio->setEnabled(true);
    audio->play();
  }
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->DestroyItem();
  runtime().destroy(&gameObject());
}

void PickupSpawner::SpawnPickup() {
  if (pickups.empty()) return;
  const int count = static_cast<int>(pickups.size());
  // An index outside the list also leads to a draw: with three pick-ups, index 3 is replaced. The
  // draw must exclude its upper bound, as the result indexes the list directly.
  if (isRandom || pickupIndex < 0 || pickupIndex >= count) {
    pickupIndex = runtime().service<kits::RandomSource>().range(0, count);
  }
  const Ref<GameObject>& pickup = pickups[static_cast<size_t>(pickupIndex)];
  if (!pickup) return;
  GameObject& copy = runtime().instantiate(*pickup, transform().position(), transform().rotation());
  copy.setActive(true);
}

void Playaudio::onTriggerEnter(Collider& other) {
  if (!playerOrVehicle(other.gameObject())) return;
  CarCameraView* cameras = level::findInterface<CarCameraView>(runtime());
  if (!cameras || !cameras->isCarCameraActive()) return;
  if (auto* source = gameObject().getComponent<audio::AudioSource>()) {
    source->setEnabled(true);
    source->play();
  }
}

void CollectCoin::reflect(TypeBuilder<CollectCoin>&) {}
void GunPickUp::reflect(TypeBuilder<GunPickUp>& t) {
  t.field("inventory", &GunPickUp::inventory).field("audio", &GunPickUp::audio).field("index", &GunPickUp::index);
}
void PickupSpawner::reflect(TypeBuilder<PickupSpawner>& t) {
  t.field("isRandom", &PickupSpawner::isRandom)
      .field("pickupIndex", &PickupSpawner::pickupIndex)
      .field("pickups", &PickupSpawner::pickups)
      .method("SpawnPickup", &PickupSpawner::SpawnPickup);
}
void Playaudio::reflect(TypeBuilder<Playaudio>&) {}

}  // namespace bv
