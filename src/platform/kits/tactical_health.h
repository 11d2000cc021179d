#pragma once
// Health of a tactical-AI agent: a float that "Damage" lowers, an invincible flag, the agent's
// team and how long its body stays after death.
//
// Contract:
// - `Damage(amount)` (the "Damage" message, or a call) lowers `health` unless the agent is
//   invincible or dead, or the amount is not finite. Hit boxes below the agent forward the
//   hits they take with their multiplier (tactical_hit_box.h); the same message then reaches
//   this component on its way up and is not counted twice. (The relay is matched by frame and
//   amount: a hit box told alone, without the message going up, makes an equal hit on the
//   agent itself in the same frame count once.)
// - After every change of health, each `HealthListener` on the agent's object hears
//   `onHealthChanged`; when health reaches 0 or below the agent dies once: `isDead` is set,
//   listeners hear `onDied`, and the object is destroyed `bodyRemovalDelay` seconds (game
//   time) later, or kept when that delay is negative.
// - `SetInvincible` tells the listeners when the flag changes.
// Main thread only.

#include "platform/core/component.h"
#include "platform/core/type_info.h"
#include "platform/kits/tactical_team.h"

namespace bv::kits {

class Health;

// Implemented beside a Behaviour base by components that show or react to an agent's health
// (health bars, invincibility looks). Found on the Health's object at each notification.
class HealthListener {
 public:
  virtual void onHealthChanged(Health& /*health*/) {}
  virtual void onInvincibilityChanged(Health& /*health*/, bool /*invincible*/) {}
  virtual void onDied(Health& /*health*/) {}

 protected:
  ~HealthListener() = default;
};

class Health : public Behaviour {
  BV_COMPONENT(Health, Behaviour)
 public:
  // ---- designer settings
  float health = 100.0f;
  int team = 1;
  float bodyRemovalDelay = 10.0f;  // seconds from death to the body's removal; < 0 keeps it

  bool invincible() const { return invincible_; }
  void SetInvincible(bool value);
  bool isDead() const { return dead_; }
  bool onPlayerTeam() const { return isPlayerTeam(team); }

  // The "Damage" message.
  void Damage(float amount);
  // Where a hit box sits relative to its agent: the same "Damage" message sent upwards from
  // a hit box below the agent reaches the agent's object afterwards.
  enum class HitBoxPlace { OnAgent, BelowAgent, Elsewhere };
  // A hit taken by one of this agent's hit boxes.
  void takeHitBoxDamage(float amount, float multiplier, HitBoxPlace place);

  static void reflect(TypeBuilder<Health>& t);

 private:
  void apply(float amount);
  bool relayPending(float amount) const;
  int ownHitBoxes() const;

  bool invincible_ = false;
  bool dead_ = false;
  // The last hit a hit box below forwarded, still travelling up as a message: the frame, the
  // amount, and how many receivers on the agent's object are still to see it.
  int relayFrame_ = -1;
  float relayAmount_ = 0.0f;
  int relayLeft_ = 0;
};

}  // namespace bv::kits
