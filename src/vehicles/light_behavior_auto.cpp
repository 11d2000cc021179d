/*
 * Samples the curve by the time since `startTime`, which enabling and each finished cycle reset,
 * and writes the result to the light found at start.
 */
#include "vehicles/light_behavior_auto.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void LightBehaviorAuto::start() { lightSource = Ref<render::Light>(getComponent<render::Light>()); }

void LightBehaviorAuto::onEnable() { startTime = runtime().time().time(); }

void LightBehaviorAuto::update() {
  const float now = runtime().time().time();
  float elapsed = now - startTime;
  // `elapsed` keeps its old value for this frame, so a 1 s cycle may be sampled at 1.02 once; the
  // extra 0.02 s is not carried over.
  if (elapsed > GraphScaleX) startTime = now;
  if (!lightSource) return;
  float phase = GraphScaleX > 0.0f ? elapsed / GraphScaleX : 0.0f;
  float value = LightCurve.evaluate(phase);
  lightSource->intensity = GraphScaleY != 0.0f ? value / GraphScaleY : value;
}

void LightBehaviorAuto::reflect(TypeBuilder<LightBehaviorAuto>& t) {
  t.field("LightCurve", &LightBehaviorAuto::LightCurve)
      .field("GraphScaleX", &LightBehaviorAuto::GraphScaleX)
      .field("GraphScaleY", &LightBehaviorAuto::GraphScaleY);
}

}  // namespace bv
