#pragma once
// HitFeedback: what the on-foot HUD tells the player about the fight, at a glance.
// - A hit marker on the reticle when a shot lands on someone: white ticks for a body hit,
//   orange for a head shot, bigger red ones for a kill; it fades over `markerSeconds`.
// - A red edge on the side the damage came from (left, right, ahead or behind, from the
//   attacker's position reported to IncomingDamage), fading over `damageSeconds`; damage
//   without a known source lights every edge faintly.
// - Below `lowHealthFraction` of full health, a pulsing red wash and "LOW HEALTH".
// - The magazine's state under the ammunition count: "RELOADING", "EMPTY" (reload), and
//   "NO AMMO" when magazine and reserve are both out; the count turns red when empty.
// Fades run on real time, so slow motion does not hold them on the screen. Registered as the
// runtime's instance, so the gun's ray firer finds it.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace bv {

namespace ui {
class Image;
class Text;
}  // namespace ui

class playercontroller;
class weaponselector;

enum class ShotResult { Body, Head, Kill };

class HitFeedback : public Behaviour {
  BV_COMPONENT(HitFeedback, Behaviour)
 public:
  // ---- designer settings
  Ref<GameObject> hitMarker;               // under the reticle, its ticks as children
  std::vector<Ref<ui::Image>> markerTicks;
  Ref<ui::Image> damageLeft, damageRight, damageAhead, damageBehind;
  Ref<ui::Image> lowHealth;
  Ref<ui::Text> lowHealthText;
  Ref<ui::Text> ammoState;
  Ref<playercontroller> player;
  Ref<weaponselector> inventory;
  float markerSeconds = 0.25f;
  float damageSeconds = 0.9f;
  float lowHealthFraction = 0.3f;
  Color bodyColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color headColor{1.0f, 0.6f, 0.1f, 1.0f};
  Color killColor{1.0f, 0.15f, 0.1f, 1.0f};

  // A shot of the player's gun landed on someone.
  void shotLanded(ShotResult result);
  static HitFeedback* Instance(Runtime& runtime);

  // ---- read by tests and the screen gallery
  [[nodiscard]] ShotResult lastShot() const { return lastShot_; }
  [[nodiscard]] float markerAlpha() const { return markerLeft_ > 0.0f ? markerLeft_ / markerSeconds : 0.0f; }
  // Seconds of fade left on each edge: left, right, ahead, behind.
  [[nodiscard]] float edgeLeft(int edge) const { return edgeLeft_[edge]; }

  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<HitFeedback>& t);

 private:
  void healthChanged(float hitpointsOver100);
  void showDamage(float seconds);
  void updateMarker(float dt);
  void updateEdges(float dt);
  void updateLowHealth();
  void updateAmmo();

  ShotResult lastShot_ = ShotResult::Body;
  float markerLeft_ = 0.0f;
  float edgeLeft_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float lastHealth_ = -1.0f;
  float pulse_ = 0.0f;
  int listener_ = -1;
  Color ammoColor_ = Color::white();  // the count's own colour, given back when it refills
  bool ammoEmpty_ = false;
};

}  // namespace bv
