#pragma once
// A small scene component of the start-up content: writes a trace line when it starts and,
// after `delay` seconds of game time, loads the scene `nextScene` (-1: none).

#include <string>

#include "platform/core/runtime.h"

namespace bv::app {

class SceneSwitcher : public Behaviour {
  BV_COMPONENT(SceneSwitcher, Behaviour)
 public:
  std::string message;
  float delay = 1.0f;
  int nextScene = -1;

  void start() override;
  Routine SwitchLater();
  static void reflect(TypeBuilder<SceneSwitcher>& t);
};

}  // namespace bv::app
