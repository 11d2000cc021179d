#pragma once
// The finish line: the player reaching it stops the level's vehicle and wins the level.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class CheckPointLevelComplete : public Behaviour {
  BV_COMPONENT(CheckPointLevelComplete, Behaviour)
 public:
  Ref<GameObject> PlayerBike;  // the level's vehicle; its rigid body becomes kinematic

  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckPointLevelComplete>& t);
};

}  // namespace bv
