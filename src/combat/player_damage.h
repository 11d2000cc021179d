#pragma once
// A minimal health counter for an animated character: at 0 it is dead and its animator's "Idle"
// parameter becomes 7 (the death pose).

#include "platform/core/component.h"

namespace bv {

class PlayerDamage : public Behaviour {
  BV_COMPONENT(PlayerDamage, Behaviour)
 public:
  static constexpr int kDeathPose = 7;

  float playerHealth = 100.0f;
  bool p_Dead = false;

  void Player_Damage(float damage);

  static void reflect(TypeBuilder<PlayerDamage>& t);
};

}  // namespace bv
