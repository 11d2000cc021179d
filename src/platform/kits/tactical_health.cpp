/*
 * Applies damage to an agent and tells listeners on its object about changes and death. Damage
 * arrives directly or through hit boxes, and both routes end in apply. Because one message can
 * pass several receivers on its way up, a forwarded hit leaves a short-lived record that later
 * receivers use to recognise it.
 */
#include "platform/kits/tactical_health.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/tactical_hit_box.h"

namespace bv::kits {

namespace {

template <class F>
void notifyListeners(Health& health, F&& call) {
  for (HealthListener* listener : health.gameObject().getComponents<HealthListener>()) {
    call(*listener);
  }
}

}  // namespace

void Health::SetInvincible(bool value) {
  if (invincible_ == value) return;
  invincible_ = value;
  // Without an object there are no listeners to look up, but the flag is still stored.
  if (!hasObject()) return;
  notifyListeners(*this, [&](HealthListener& l) { l.onInvincibilityChanged(*this, value); });
}

void Health::Damage(float amount) {
  if (relayPending(amount)) {
    --relayLeft_;  // a hit box below already counted this message
    return;
  }
  // A hit box on this very object takes the message itself, with its multiplier.
  if (ownHitBoxes() > 0) return;
  apply(amount);
}

void Health::takeHitBoxDamage(float amount, float multiplier, HitBoxPlace place) {
  if (relayPending(amount)) {
    // The message a hit box lower down already counted, passing a hit box higher up.
    if (place == HitBoxPlace::OnAgent) --relayLeft_;
    return;
  }
  apply(amount * multiplier);
  if (place == HitBoxPlace::BelowAgent) {
    relayFrame_ = runtime().time().frameCount();
    // The unscaled amount is stored because that is what the message carries upwards. A hit of 10
    // with multiplier 2 removes 20 health, and the following Damage(10) is matched by the 10.
    relayAmount_ = amount;
    // One for this component plus one for each hit box on the same object. Boxes in between match
    // the record without using it up.
    relayLeft_ = 1 + ownHitBoxes();
  }
}

void Health::apply(float amount) {
  if (dead_ || invincible_ || !std::isfinite(amount)) return;
  health -= amount;
  notifyListeners(*this, [&](HealthListener& l) { l.onHealthChanged(*this); });
  // The second dead_ check matters when a listener deals damage from onHealthChanged: the nested
  // call may already have announced the death.
  if (health > 0.0f || dead_) return;
  // Set before onDied, so damage dealt by a listener there is ignored.
  dead_ = true;
  notifyListeners(*this, [&](HealthListener& l) { l.onDied(*this); });
  if (bodyRemovalDelay >= 0.0f) runtime().destroy(&gameObject(), bodyRemovalDelay);
}

bool Health::relayPending(float amount) const {
  return relayLeft_ > 0 && relayFrame_ == runtime().time().frameCount() &&
         relayAmount_ == amount;
}

int Health::ownHitBoxes() const {
  int count = 0;
  for (HitBox* box : gameObject().getComponents<HitBox>()) {
    if (box->agent() == this) ++count;
  }
  return count;
}
void Health::reflect(TypeBuilder<Health>& t) {
  t.field("health", &Health::health)
      .field("team", &Health::team)
      .field("bodyRemovalDelay", &Health::bodyRemovalDelay)
      .property<bool>("invincible", &Health::invincible, &Health::SetInvincible)
      .method("Damage", &Health::Damage)
      .method("SetInvincible", &Health::SetInvincible);
}

}  // namespace bv::kits
