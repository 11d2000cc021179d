/*
 * Places a copy of one template at its own position and rotation when SpawnPickup is called. An
 * empty list or an empty chosen slot ends the call without a copy.
 */
#include "level/pickup_spawner.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"

namespace bv {

void PickupSpawner::SpawnPickup() {
  if (pickups.empty()) return;
  const int count = static_cast<int>(pickups.size());
  // The drawn index is written back to the field, so pickupIndex afterwards tells which template
  // was used last.
  if (isRandom || pickupIndex < 0 || pickupIndex >= count) {
    pickupIndex = runtime().service<kits::RandomSource>().range(0, count);
  }
  const Ref<GameObject>& pickup = pickups[static_cast<size_t>(pickupIndex)];
  if (!pickup) return;
  // The enemy's own object is its body: the copy appears where the body lies.
  GameObject& copy = runtime().instantiate(*pickup, transform().position(), transform().rotation());
  copy.setActive(true);
}

void PickupSpawner::reflect(TypeBuilder<PickupSpawner>& t) {
  t.field("isRandom", &PickupSpawner::isRandom)
      .field("pickupIndex", &PickupSpawner::pickupIndex)
      .field("pickups", &PickupSpawner::pickups)
      .method("SpawnPickup", &PickupSpawner::SpawnPickup);
}

}  // namespace bv
