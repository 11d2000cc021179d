#pragma once
// The controls, shown where a player looks for them: once in the briefing of the first level
// of each mode, and every time in the pause menu (`always`). The object's child "Desktop"
// lists the keys and the mouse, "Touch" the on-screen controls; the one for the device is
// shown: the one the player's own input points to (playsByTouch). "Once" is kept per mode in
// the settings key "ControlsShown" + mode.

#include "platform/core/component.h"

namespace bv {

class Runtime;

// Whether the player plays by touch: what the first input said (a touch, or keys and the
// mouse); before any input, a session without a desktop.
[[nodiscard]] bool playsByTouch(Runtime& runtime);

class ControlsHelp : public Behaviour {
  BV_COMPONENT(ControlsHelp, Behaviour)
 public:
  bool always = false;

  void onEnable() override;

  static void reflect(TypeBuilder<ControlsHelp>& t);
};

}  // namespace bv
