#pragma once
// A short shake of its object's local position (a shot's jolt): `Shake` starts it; for
// `duration` seconds the object sits at a random offset of up to `amplitude` from where it
// rests, then returns there exactly. Offsets come from the run's random source.

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace bv::kits {

class FpsCameraShake : public Behaviour {
  BV_COMPONENT(FpsCameraShake, Behaviour)
 public:
  float amplitude = 0.03f;
  float duration = 0.1f;

  void Shake();
  // A shake of its own strength (a nearby blast); a stronger or longer one under way is kept.
  void shake(float strength, float seconds);
  [[nodiscard]] bool shaking() const { return remaining_ > 0.0f; }

  void lateUpdate() override;
  void onDisable() override;

  static void reflect(TypeBuilder<FpsCameraShake>& t);

 private:
  void settle();

  float remaining_ = 0.0f;
  float strength_ = 0.0f;  // the amplitude of the shake under way
  Vector3 rest_;
};

}  // namespace bv::kits
