#pragma once
// On an enemy: when it is killed, a copy of one of its pick-up templates appears where it
// stood (the chosen one, or a random one).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class PickupSpawner : public Behaviour {
  BV_COMPONENT(PickupSpawner, Behaviour)
 public:
  bool isRandom = true;
  int pickupIndex = 0;
  std::vector<Ref<GameObject>> pickups;

  void SpawnPickup();
  static void reflect(TypeBuilder<PickupSpawner>& t);
};

}  // namespace bv
