#pragma once
// A hit box of a tactical-AI agent: sits on one of the agent's colliders (head, body, limb)
// and passes the "Damage" it receives to the agent's Health, scaled by `damageMultiplier`.
// `health` may be set in the scene; left empty it is the nearest Health on the object or its
// parents. Main thread only.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/kits/tactical_health.h"

namespace bv::kits {

class HitBox : public Behaviour {
  BV_COMPONENT(HitBox, Behaviour)
 public:
  // ---- designer settings
  Ref<Health> health;
  float damageMultiplier = 1.0f;

  // The agent this hit box belongs to, or null.
  Health* agent();
  // The player's shots leave this agent alone: it is on the player's team or invincible.
  bool ignoresPlayerShots();

  // The "Damage" message.
  void Damage(float amount);

  static void reflect(TypeBuilder<HitBox>& t);
};

}  // namespace bv::kits
