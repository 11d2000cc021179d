/*
 * Listens for health changes and copies the kit's value into a bar that awake() creates; start()
 * must have stored the starting health before the fill means anything.
 */
#include "enemies/enemy_health_filler.h"

#include "enemies/floating_health_bar.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace bv {

void EnemyHealthFiller::awake() {
  setEnabled(true);
  const enemies::FloatingBar bar = enemies::createFloatingBar(gameObject(), {0, 2.12f, 0});
  healthFillHUD = bar.fill;
  HealthCanves = bar.canves;
}

void EnemyHealthFiller::start() {
  if (kits::Health* h = health()) starting_HP = h->health;
}

void EnemyHealthFiller::DamageHealthBar() {
  if (!HealthCanves) return;
  kits::Health* h = health();
  if (!h) return;
  current_Hp = h->health;
  // Starting at 80, a drop to 20 gives a fill of 0.25.
  const float fill = enemies::healthFraction(current_Hp, starting_HP);
  if (ui::Image* image = healthFillHUD.get()) image->setFillAmount(fill);
  if (fill <= 0.0f) HealthCanves->setActive(false);
}

void EnemyHealthFiller::lateUpdate() { enemies::faceMainCamera(HealthCanves); }

// Searched anew on each call, so no pointer is kept to a component this object doesn't own.
kits::Health* EnemyHealthFiller::health() const {
  return gameObject().getComponentInParent<kits::Health>(true);
}

void EnemyHealthFiller::reflect(TypeBuilder<EnemyHealthFiller>& t) {
  t.method("DamageHealthBar", &EnemyHealthFiller::DamageHealthBar);
}

}  // namespace bv
