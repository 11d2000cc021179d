/*
 * Turns shots landed, hits taken and the state of health and magazine into fading HUD colours.
 * Events only start timers: shotLanded fills the marker's, and the player's health event leads
 * through healthChanged and showDamage to the four edge timers. lateUpdate then runs those timers
 * down and writes them out as alpha, while low health and ammunition are read afresh from the
 * player and the current gun. A damage source has to be reported before the health event fires,
 * because showDamage looks it up at that moment.
 */
#include "combat/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "combat/generic_shooter.h"
#include "combat/incoming_damage.h"
#include "combat/playercontroller.h"
#include "combat/weaponselector.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv {

namespace {

// A reported attacker counts for the damage dealt this long after the report.
constexpr double kSourceSeconds = 0.25;
// The strongest a damage edge gets, and the faint wash of a hit from nowhere known.
constexpr float kEdgeAlpha = 0.75f;
// A share of the full fade time, so it dims and shortens together: with 0.9 s, an unknown hit
// starts at 0.405 s and an alpha of about 0.34.
constexpr float kUnknownEdgeShare = 0.45f;
constexpr float kKillMarkerScale = 1.4f;

// Indexes edgeLeft_; the image array in updateEdges has to keep the same order.
enum Edge { kLeft, kRight, kAhead, kBehind };

void setAlpha(ui::Graphic* graphic, float alpha) {
  if (!graphic) return;
  graphic->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

// One slot: a newer report replaces the last. Reading does not consume it, so two drops of health
// inside the window share one source.
void IncomingDamage::report(Runtime& runtime, Vector3 attackerPosition) {
  IncomingDamage& self = runtime.service<IncomingDamage>();
  self.reported_ = true;
  self.at_ = runtime.time().gameSeconds();
  self.position_ = attackerPosition;
}

HitFeedback* HitFeedback::Instance(Runtime& runtime) { return runtime.registeredInstance<HitFeedback>(); }

void HitFeedback::awake() { runtime().registerInstance(this); }

void HitFeedback::start() {
  // Seeds the comparison in healthChanged. Without a player it stays at -1, and the first event
  // then counts as a hit.
  if (player) lastHealth_ = player->hitpoints;
  Ref<HitFeedback> self(this);
  listener_ = playercontroller::OnHit(runtime()).addListener([self](const Value& value) {
    if (self) self->healthChanged(value.asFloat());
  });
  for (ui::Image* edge : {damageLeft.get(), damageRight.get(), damageAhead.get(), damageBehind.get()}) {
    setAlpha(edge, 0.0f);
  }
  for (const Ref<ui::Image>& tick : markerTicks) setAlpha(tick.get(), 0.0f);
  setAlpha(lowHealth.get(), 0.0f);
  if (lowHealthText) lowHealthText->gameObject().setActive(false);
  if (ammoState) ammoState->text.clear();
  // Taken before updateAmmo can turn the count red, or red would be kept as the colour to restore.
  if (inventory && inventory->ammotext) ammoColor_ = inventory->ammotext->color;
}

void HitFeedback::onDestroy() {
  if (listener_ >= 0) playercontroller::OnHit(runtime()).removeListener(listener_);
  // Cleared only if still ours, so another instance registered since keeps its place.
  if (HitFeedback::Instance(runtime()) == this) runtime().registerInstance<HitFeedback>(nullptr);
}

void HitFeedback::shotLanded(ShotResult result) {
  // A kill outranks a head shot, which outranks a body hit, while the marker still shows.
  if (markerLeft_ > 0.0f && static_cast<int>(result) < static_cast<int>(lastShot_)) result = lastShot_;
  lastShot_ = result;
  // Restarts even when the earlier result is kept: a body hit 0.1 s after a kill shows the kill
  // marker for a fresh 0.25 s.
  markerLeft_ = markerSeconds;
  Color tint = result == ShotResult::Kill ? killColor : result == ShotResult::Head ? headColor : bodyColor;
  for (const Ref<ui::Image>& tick : markerTicks) {
    if (tick) tick->color = tint;
  }
  if (hitMarker) {
    hitMarker->setActive(true);
    float scale = result == ShotResult::Kill ? kKillMarkerScale : 1.0f;
    hitMarker->transform().setLocalScale(Vector3::one() * scale);
  }
}

// Only drops of health light the edges: a revive or a health pick-up does not.
void HitFeedback::healthChanged(float hitpointsOver100) {
  // Back to the scale of hitpoints, which seeded lastHealth_: 0.8 becomes 80.
  float health = hitpointsOver100 * 100.0f;
  bool hurt = lastHealth_ < 0.0f || health < lastHealth_;
  lastHealth_ = health;
  if (hurt) showDamage(damageSeconds);
}

void HitFeedback::showDamage(float seconds) {
  Vector3 source;
  const Transform* body = player ? &player->transform() : nullptr;
  if (!body || !runtime().service<IncomingDamage>().recentSource(runtime().time().gameSeconds(), kSourceSeconds, source)) {
    // The larger time wins, so a faint hit never cuts short a stronger edge still fading.
    for (float& edge : edgeLeft_) edge = std::max(edge, seconds * kUnknownEdgeShare);
    return;
  }
  Vector3 to = Vector3::projectOnPlane(source - body->position(), Vector3::up());
  // Within a millimetre on the ground plane, as with a source straight overhead, there is no
  // direction to normalize.
  if (to.sqrMagnitude() < 1e-6f) {
    for (float& edge : edgeLeft_) edge = std::max(edge, seconds * kUnknownEdgeShare);
    return;
  }
  // The body faces where the player looks (turning is the body's, pitch the camera's).
  float side = Vector3::dot(to.normalized(), body->right());
  // The two dots act as sine and cosine of the bearing. At 45 degrees, 0.707 * 1.4 gives 0.99, so
  // both edges are almost full; at 20 degrees to the right, ahead is full and right gets 0.48.
  float ahead = Vector3::dot(to.normalized(), body->forward());
  // The edges nearest the source light up; one in between lights both.
  edgeLeft_[kLeft] = std::max(edgeLeft_[kLeft], seconds * std::clamp(-side * 1.4f, 0.0f, 1.0f));
  edgeLeft_[kRight] = std::max(edgeLeft_[kRight], seconds * std::clamp(side * 1.4f, 0.0f, 1.0f));
  edgeLeft_[kAhead] = std::max(edgeLeft_[kAhead], seconds * std::clamp(ahead * 1.4f, 0.0f, 1.0f));
  edgeLeft_[kBehind] = std::max(edgeLeft_[kBehind], seconds * std::clamp(-ahead * 1.4f, 0.0f, 1.0f));
}

void HitFeedback::lateUpdate() {
  float dt = runtime().time().unscaledDeltaTime();
  updateMarker(dt);
  updateEdges(dt);
  updateLowHealth();
  updateAmmo();
}

void HitFeedback::updateMarker(float dt) {
  if (markerLeft_ <= 0.0f) return;
  // Stops at exactly zero, so the last pass writes alpha 0 before the early return takes over.
  markerLeft_ = std::max(0.0f, markerLeft_ - dt);
  float alpha = markerAlpha();
  for (const Ref<ui::Image>& tick : markerTicks) setAlpha(tick.get(), alpha);
}

void HitFeedback::updateEdges(float dt) {
  ui::Image* edges[4] = {damageLeft.get(), damageRight.get(), damageAhead.get(), damageBehind.get()};
  for (int i = 0; i < 4; ++i) {
    if (edgeLeft_[i] <= 0.0f && (!edges[i] || edges[i]->color.a <= 0.0f)) continue;
    edgeLeft_[i] = std::max(0.0f, edgeLeft_[i] - dt);
    // Half the time left gives 0.375. The floor on the divisor avoids 0 / 0 when damageSeconds is
    // zero.
    setAlpha(edges[i], kEdgeAlpha * std::min(1.0f, edgeLeft_[i] / std::max(damageSeconds, 1e-3f)));
  }
}

void HitFeedback::updateLowHealth() {
  if (!player) return;
  float fraction = player->maxhitpoints > 0.0f ? player->hitpoints / player->maxhitpoints : 1.0f;
  // Zero health is not low, so the warning goes out at death.
  bool low = fraction > 0.0f && fraction < lowHealthFraction;
  if (lowHealthText && lowHealthText->gameObject().activeSelf() != low) lowHealthText->gameObject().setActive(low);
  if (!low) {
    pulse_ = 0.0f;
    setAlpha(lowHealth.get(), 0.0f);
    return;
  }
  // Faster and stronger the lower it gets: about one beat a second near the threshold.
  float urgency = 1.0f - fraction / lowHealthFraction;
  // Phase is accumulated in beats, so a change of rate does not make the pulse jump. At 15% health
  // with a 30% threshold, urgency is 0.5: 1.75 beats a second, alpha swinging between 0.21 and
  // 0.33.
  pulse_ += runtime().time().unscaledDeltaTime() * (1.0f + 1.5f * urgency);
  float beat = 0.5f + 0.5f * std::sin(pulse_ * 6.2831853f);
  setAlpha(lowHealth.get(), 0.12f + 0.18f * urgency + 0.12f * beat);
  if (lowHealthText) lowHealthText->color.a = 0.6f + 0.4f * beat;
}

void HitFeedback::updateAmmo() {
  if (!ammoState || !inventory) return;
  int index = inventory->currentweapon;
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= inventory->Weapons.size()) return;
  Transform* weapon = inventory->Weapons[static_cast<size_t>(index)].get();
  genericShooter* gun = weapon ? weapon->gameObject().getComponent<genericShooter>() : nullptr;
  const char* state = "";
  if (gun && weapon->gameObject().activeInHierarchy()) {
    // Reloading comes first, since the magazine may still read zero meanwhile. After that, 0
    // loaded with 12 in reserve reads EMPTY, and NO AMMO needs both at zero.
    if (gun->isreloading) {
      state = "RELOADING";
    } else if (gun->currentammo <= 0) {
      state = gun->ammo <= 0 ? "NO AMMO" : "EMPTY";
    }
  }
  if (ammoState->text != state) ammoState->text = state;
  bool empty = gun && gun->currentammo <= 0 && !gun->isreloading;
  // Colour is written only when the state flips; a reload ends the red at once, before any rounds
  // arrive.
  if (inventory->ammotext && empty != ammoEmpty_) {
    inventory->ammotext->color = empty ? Color{1.0f, 0.25f, 0.2f, 1.0f} : ammoColor_;
  }
  ammoEmpty_ = empty;
}

void HitFeedback::reflect(TypeBuilder<HitFeedback>& t) {
  t.field("hitMarker", &HitFeedback::hitMarker)
      .field("markerTicks", &HitFeedback::markerTicks)
      .field("damageLeft", &HitFeedback::damageLeft)
      .field("damageRight", &HitFeedback::damageRight)
      .field("damageAhead", &HitFeedback::damageAhead)
      .field("damageBehind", &HitFeedback::damageBehind)
      .field("lowHealth", &HitFeedback::lowHealth)
      .field("lowHealthText", &HitFeedback::lowHealthText)
      .field("ammoState", &HitFeedback::ammoState)
      .field("player", &HitFeedback::player)
      .field("inventory", &HitFeedback::inventory)
      .field("markerSeconds", &HitFeedback::markerSeconds)
      .field("damageSeconds", &HitFeedback::damageSeconds)
      .field("lowHealthFraction", &HitFeedback::lowHealthFraction)
      .field("bodyColor", &HitFeedback::bodyColor)
      .field("headColor", &HitFeedback::headColor)
      .field("killColor", &HitFeedback::killColor);
}

}  // namespace bv
