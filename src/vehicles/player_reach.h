#pragma once
// PlayerReach: keeps its object (a trigger volume with BikeEnter on a kinematic body) on the
// player's walking body while the player is on foot, so the city cars within reach are
// found wherever the player walks. While the body is hidden (riding) its colliders are off,
// which also ends the contact with the car being driven.

#include "platform/core/component.h"

namespace bv {

class PlayerReach : public Behaviour {
  BV_COMPONENT(PlayerReach, Behaviour)
 public:
  void fixedUpdate() override;

  static void reflect(TypeBuilder<PlayerReach>& t);
};

}  // namespace bv
