#pragma once
// LightBehaviorAuto: drives its light's intensity from a curve drawn over 0..1 that repeats
// every `GraphScaleX` seconds, the curve's value divided by `GraphScaleY`. Each enabling
// starts a cycle. A cycle length of 0 or less holds the curve's start; a divisor of 0 leaves
// the curve's value undivided.

#include "platform/animation/animation_curve.h"
#include "platform/core/component.h"
#include "platform/render/light.h"

namespace bv {

class LightBehaviorAuto : public Behaviour {
  BV_COMPONENT(LightBehaviorAuto, Behaviour)
 public:
  animation::AnimationCurve LightCurve;
  float GraphScaleX = 1.0f;
  float GraphScaleY = 1.0f;

  float startTime = 0.0f;
  Ref<render::Light> lightSource;

  void start() override;
  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<LightBehaviorAuto>& t);
};

}  // namespace bv
