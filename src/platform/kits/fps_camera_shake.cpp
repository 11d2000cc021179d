/*
 * Jitters the local position after the regular updates while a countdown runs, and puts back the
 * saved rest position when it ends or the component is disabled.
 */
#include "platform/kits/fps_camera_shake.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"

namespace bv::kits {

void FpsCameraShake::Shake() {
  // A shake restarted midway only renews the time; saving the position then would take a random
  // offset as the rest.
  if (!shaking()) rest_ = transform().localPosition();
  remaining_ = duration;
}

void FpsCameraShake::lateUpdate() {
  if (!shaking()) return;
  remaining_ -= runtime().time().deltaTime();
  if (remaining_ <= 0.0f) return settle();
  auto& random = runtime().service<RandomSource>();
  Vector3 offset{random.range(-amplitude, amplitude), random.range(-amplitude, amplitude), 0.0f};
  // Offsets are added to the rest position, not the current one, so they don't accumulate.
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
