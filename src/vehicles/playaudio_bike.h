#pragma once
// playaudioBike: a roadside sound for the showcase. When the player or a bike enters its
// trigger while the showcase's bike camera is live, its own audio source plays.

#include "platform/core/component.h"

namespace bv {

class playaudioBike : public Behaviour {
  BV_COMPONENT(playaudioBike, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;

  static void reflect(TypeBuilder<playaudioBike>&) {}
};

}  // namespace bv
