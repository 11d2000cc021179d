/*
 * Jolts the object around a remembered rest position and puts it back when the time runs out or
 * the component is disabled. The time left is the state: above zero a shake is under way, and only
 * then does the rest position count.
 */
#include "platform/kits/fps_camera_shake.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"

namespace bv::kits {

void FpsCameraShake::Shake() { shake(amplitude, duration); }

void FpsCameraShake::shake(float strength, float seconds) {
  // The rest position is taken only between shakes; taken during one, it would store a jolted
  // position and the object would drift.
  if (!shaking()) {
    rest_ = transform().localPosition();
    strength_ = 0.0f;
  }
  strength_ = std::max(strength_, strength);
  remaining_ = std::max(remaining_, seconds);
}

void FpsCameraShake::lateUpdate() {
  if (!shaking()) return;
  remaining_ -= runtime().time().deltaTime();
  if (remaining_ <= 0.0f) return settle();
  auto& random = runtime().service<RandomSource>();
  // Dies away over the shake, so it ends without a jump.
  float a = strength_ * std::min(1.0f, remaining_ / std::max(duration, 1e-3f));
  // With the default duration of 0.1, 0.05 seconds left gives offsets of up to half the strength.
  Vector3 offset{random.range(-a, a), random.range(-a, a), 0.0f};
  transform().setLocalPosition(rest_ + offset);
}

void FpsCameraShake::onDisable() {
  if (shaking()) settle();
}

void FpsCameraShake::settle() {
  remaining_ = 0.0f;
  transform().setLocalPosition(rest_);
}

void FpsCameraShake::reflect(TypeBuilder<FpsCameraShake>& t) {
  t.field("amplitude", &FpsCameraShake::amplitude)
      .field("duration", &FpsCameraShake::duration)
      .method("Shake", &FpsCameraShake::Shake);
}

}  // namespace bv::kits
