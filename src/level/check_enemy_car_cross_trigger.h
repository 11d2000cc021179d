#pragma once
// A gate on the fleeing vehicle's path: when the vehicle crosses it, the gate closes and its
// children 0 and 1 (checkpoint markers for the player) appear. Needs a box collider.

#include "platform/core/component.h"

namespace bv {

class CheckEnemyCarCrossTrigger : public Behaviour {
  BV_COMPONENT(CheckEnemyCarCrossTrigger, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckEnemyCarCrossTrigger>& t);
};

}  // namespace bv
