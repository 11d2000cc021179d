#pragma once
// A bar that grows from empty when switched on, until its fill passes `maxLimit` (or is full).

#include "platform/core/component.h"

namespace bv {

class BarAnimationScript : public Behaviour {
  BV_COMPONENT(BarAnimationScript, Behaviour)
 public:
  static constexpr float kStepSeconds = 0.002f;
  static constexpr float kStepFill = 0.003f;

  float maxLimit = 1.0f;

  void Grow();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<BarAnimationScript>& t);
};

}  // namespace bv
