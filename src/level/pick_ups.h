#pragma once
// Pick-ups of a level: coins (credited at the level end), guns (join the player's weapon
// inventory), the pick-ups an enemy leaves behind, and the sound trigger a passing vehicle sets
// off.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class PickedWeapons;

class CollectCoin : public Behaviour {
  BV_COMPONENT(CollectCoin, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CollectCoin>& t);
};

class GunPickUp : public Behaviour {
  BV_COMPONENT(GunPickUp, Behaviour)
 public:
  Ref<GameObject> inventory;  // the object holding the player's weapon inventory; found if unset
  Ref<audio::AudioSource> audio;
  int index = 0;  // the weapon given

  void start() override;
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<GunPickUp>& t);

 private:
  bool inventoryFound_ = false;
};

class PickupSpawner : public Behaviour {
  BV_COMPONENT(PickupSpawner, Behaviour)
 public:
  bool isRandom = true;
  int pickupIndex = 0;
  std::vector<Ref<GameObject>> pickups;

  // Called when the enemy carrying it is killed: leaves a pick-up where the enemy stood.
  void SpawnPickup();
  static void reflect(TypeBuilder<PickupSpawner>& t);
};

// Plays the audio source on its own object when a vehicle passes under the car camera.
class Playaudio : public Behaviour {
  BV_COMPONENT(Playaudio, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<Playaudio>& t);
};

}  // namespace bv
