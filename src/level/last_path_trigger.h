#pragma once
// The end of the fleeing vehicle's path ("EndGame"): the vehicle got away, the level fails.

#include "platform/core/component.h"

namespace bv {

class LastPathTrigger : public Behaviour {
  BV_COMPONENT(LastPathTrigger, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<LastPathTrigger>& t);
};

}  // namespace bv
