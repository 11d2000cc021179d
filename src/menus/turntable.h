#pragma once
// Turntable: turns its object about the vertical axis, so a vehicle, character or gun on an
// item screen shows every side. Runs on real time, so a paused menu still turns.

#include "platform/core/component.h"

namespace bv::menus {

class Turntable : public Behaviour {
  BV_COMPONENT(Turntable, Behaviour)
 public:
  float degreesPerSecond = 30.0f;

  void update() override;

  static void reflect(TypeBuilder<Turntable>& t);
};

}  // namespace bv::menus
