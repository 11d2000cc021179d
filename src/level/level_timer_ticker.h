#pragma once
// Sits on the timer display and calls the level controller's `GameTimer` every `rate`
// seconds of game time while the display is shown (each call takes 2 s off the time left).

#include "platform/core/component.h"

namespace bv {

class LevelTimerTicker : public Behaviour {
  BV_COMPONENT(LevelTimerTicker, Behaviour)
 public:
  float rate = 2.0f;

  void Tick();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<LevelTimerTicker>& t);
};

}  // namespace bv
