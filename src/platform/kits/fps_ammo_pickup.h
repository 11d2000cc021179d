#pragma once
// An ammunition box: when a collider tagged `playerTag` enters its trigger, the box broadcasts
// "pickAmmo" with `amount` to that collider's object and everything active below it (the gun in
// hand takes it), plays its sound if it has an audio source, and removes itself. It is taken once.

#include <string>

#include "platform/core/component.h"

namespace bv::kits {

class FpsAmmoPickup : public Behaviour {
  BV_COMPONENT(FpsAmmoPickup, Behaviour)
 public:
  int amount = 30;
  std::string playerTag = "Player";

  void onTriggerEnter(Collider& other) override;

  static void reflect(TypeBuilder<FpsAmmoPickup>& t);

 private:
  bool taken_ = false;
};

}  // namespace bv::kits
