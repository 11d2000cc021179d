#pragma once
// A floating health bar for an enemy whose health is the tactical-AI kit's Health (on the same
// object or a parent): the bar's fill follows health / health at start, and the bar hides once
// it is empty.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/tactical_health.h"
#include "platform/ui/image.h"

namespace bv {

class EnemyHealthFiller : public Behaviour, public kits::HealthListener {
  BV_COMPONENT(EnemyHealthFiller, Behaviour)
 public:
  // ---- run-time state
  Ref<ui::Image> healthFillHUD;
  Ref<GameObject> HealthCanves;
  float starting_HP = 0.0f;
  float current_Hp = 0.0f;

  void DamageHealthBar();
  void onHealthChanged(kits::Health&) override { DamageHealthBar(); }

  void awake() override;
  void start() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<EnemyHealthFiller>& t);

 private:
  kits::Health* health() const;
};

}  // namespace bv
