#pragma once
// Switches on the next checkpoint when the player, on foot or in their own vehicle, passes.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class NextMisson : public Behaviour {
  BV_COMPONENT(NextMisson, Behaviour)
 public:
  Ref<GameObject> onNextCheckPoint;

  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<NextMisson>& t);
};

}  // namespace bv
