#pragma once
// The sound of the player's shots, as the city's people hear it: a trigger volume round the
// player (tagged "HitBox", on a layer the civilians' danger areas meet) switched on by each shot
// and off `seconds` after the last one. A spline walker whose danger area it reaches runs, and
// walks again once the volume goes off (switching it off ends the contact).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace bv {

class ShotNoise : public Behaviour {
  BV_COMPONENT(ShotNoise, Behaviour)
 public:
  Ref<Collider> volume;
  float seconds = 2.0f;

  // A shot was fired.
  void Heard();
  void Quiet();

  void start() override;

  static void reflect(TypeBuilder<ShotNoise>& t);
};

}  // namespace bv
