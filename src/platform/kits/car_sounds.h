#pragma once
// CarSounds: what a vehicle of the car kit sounds like as it goes. The engine loop rises in
// pitch and volume with the vehicle's speed, from `idlePitch` at a standstill to `topPitch`
// at its maximum speed; on a wheeled car the tyre loop plays, placed in the world like the
// engine, while any wheel slides (the same slip that leaves skid marks). A vehicle no one
// drives idles.

#include "platform/core/component.h"

namespace bv::audio {
class AudioSource;
}

namespace bv::kits {

class CarSounds : public Behaviour {
  BV_COMPONENT(CarSounds, Behaviour)
 public:
  Ref<audio::AudioSource> engine;
  Ref<audio::AudioSource> tyres;
  float idlePitch = 0.7f;
  float topPitch = 1.9f;
  float idleVolume = 0.35f;
  float topVolume = 0.9f;
  float squealVolume = 0.7f;

  void lateUpdate() override;
  static void reflect(TypeBuilder<CarSounds>& t);
};

}  // namespace bv::kits
