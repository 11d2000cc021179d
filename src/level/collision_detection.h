#pragma once
// A bad emoji when the player's vehicle runs into something off the road.

#include "platform/core/component.h"

namespace bv {

class CollisionDetection : public Behaviour {
  BV_COMPONENT(CollisionDetection, Behaviour)
 public:
  int collisionLayer = -1;  // layer mask; all layers by default

  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CollisionDetection>& t);
};

}  // namespace bv
