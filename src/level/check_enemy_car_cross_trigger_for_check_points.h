#pragma once
// isChild: a checkpoint marker the player must cross (it places the next checkpoint marker
// under itself, plays the pick-up sound and opens its gate again); otherwise a gate the
// fleeing vehicle crosses, which opens its child 0. Needs a box collider.

#include "platform/core/component.h"

namespace bv {

class CheckEnemyCarCrossTriggerForCheckPoints : public Behaviour {
  BV_COMPONENT(CheckEnemyCarCrossTriggerForCheckPoints, Behaviour)
 public:
  bool isChild = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckEnemyCarCrossTriggerForCheckPoints>& t);
};

}  // namespace bv
