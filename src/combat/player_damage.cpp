/*
 * Subtracts each hit from the health counter and marks death once nothing is left.
 */
#include "combat/player_damage.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace bv {

void PlayerDamage::Player_Damage(float damage) {
  playerHealth -= damage;
  // Exactly zero counts as dead: two hits of 50 from the default 100 end here.
  if (playerHealth > 0.0f) return;
  p_Dead = true;
  if (auto* animator = getComponent<animation::Animator>()) animator->setInteger("Idle", kDeathPose);
}

void PlayerDamage::reflect(TypeBuilder<PlayerDamage>& t) {
  t.field("playerHealth", &PlayerDamage::playerHealth)
      .field("p_Dead", &PlayerDamage::p_Dead)
      .method("Player_Damage", &PlayerDamage::Player_Damage);
}

}  // namespace bv
