#pragma once
// BikeEnter: on the player's trigger collider. A city car (a collider tagged "ItsCar")
// touching the player becomes the level's `currentItsCar` (the object of its rigid body) and
// shows the enter-city-car button; a city car leaving clears it and hides the button.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class BikeEnter : public Behaviour {
  BV_COMPONENT(BikeEnter, Behaviour)
 public:
  static constexpr const char* kCityCarTag = "ItsCar";

  Ref<GameObject> BikeEnterBtn;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(TypeBuilder<BikeEnter>& t);
};

}  // namespace bv
