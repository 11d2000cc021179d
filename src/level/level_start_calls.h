#pragma once
// Runs its scene bindings once, on the scene's first frame: how the gameplay scene asks for
// the level's lighting, the background voice-over and the unlock check at the right moment.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bv {

class LevelStartCalls : public Behaviour {
  BV_COMPONENT(LevelStartCalls, Behaviour)
 public:
  Event onStart;

  void start() override;

  static void reflect(TypeBuilder<LevelStartCalls>& t);
};

}  // namespace bv
