#pragma once
// The trigger volumes of a level's missions: gates on the fleeing vehicle's path and the
// checkpoint markers they open, the next-checkpoint trigger, the finish line and the fail
// trigger at the end of the fleeing vehicle's path.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bv {

// A gate the fleeing vehicle crosses; its children 0 and 1 are checkpoint markers for the
// player. Needs a box collider.
class CheckEnemyCarCrossTrigger : public Behaviour {
  BV_COMPONENT(CheckEnemyCarCrossTrigger, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckEnemyCarCrossTrigger>& t);
};

// isChild: a checkpoint marker the player crosses; otherwise a gate the fleeing vehicle
// crosses, which opens its child 0. Needs a box collider.
class CheckEnemyCarCrossTriggerForCheckPoints : public Behaviour {
  BV_COMPONENT(CheckEnemyCarCrossTriggerForCheckPoints, Behaviour)
 public:
  bool isChild = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckEnemyCarCrossTriggerForCheckPoints>& t);
};

// Switches on the next checkpoint when the player passes.
class NextMisson : public Behaviour {
  BV_COMPONENT(NextMisson, Behaviour)
 public:
  Ref<GameObject> onNextCheckPoint;

  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<NextMisson>& t);
};

// The finish line: the player reaching it wins the level.
class CheckPointLevelComplete : public Behaviour {
  BV_COMPONENT(CheckPointLevelComplete, Behaviour)
 public:
  Ref<GameObject> PlayerBike;  // the level's vehicle (its rigid body stops)

  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CheckPointLevelComplete>& t);
};

// The end of the fleeing vehicle's path: the vehicle got away, the level fails.
class LastPathTrigger : public Behaviour {
  BV_COMPONENT(LastPathTrigger, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<LastPathTrigger>& t);
};

}  // namespace bv
