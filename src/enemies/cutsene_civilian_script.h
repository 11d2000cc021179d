#pragma once
// A cut-scene pedestrian: every collision is written to the trace; one with a car driven by
// the car kit's AI driver (on the collider's object or a parent) plays its "dead" animation.

#include "platform/core/component.h"

namespace bv {

class CutseneCivilianScript : public Behaviour {
  BV_COMPONENT(CutseneCivilianScript, Behaviour)
 public:
  void onCollisionEnter(const Collision& collision) override;

  static void reflect(TypeBuilder<CutseneCivilianScript>& t);
};

}  // namespace bv
