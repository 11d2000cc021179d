#pragma once
// A gun lying in the level: the player walking over it adds weapon `index` to their weapon
// inventory (the "weaponselector" component, told by the message "selectPickedWeapons"); the
// pick-up goes, with its mini-map marker.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class GunPickUp : public Behaviour {
  BV_COMPONENT(GunPickUp, Behaviour)
 public:
  static constexpr const char* kInventoryType = "weaponselector";

  Ref<GameObject> inventory;  // the object holding the player's weapon inventory; found if unset
  Ref<audio::AudioSource> audio;
  int index = 0;  // the weapon given

  void start() override;
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<GunPickUp>& t);
};

}  // namespace bv
