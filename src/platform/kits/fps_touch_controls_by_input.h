#pragma once
// TouchControlsByInput: sits on the on-screen touch controls beside a CanvasGroup. Once the
// player's input says keys and the mouse (input::InputKind), the controls are hidden and take
// no taps, and the key hints of the briefing and the pause menu say how to play; a touch
// brings them back. Before any input they show, as on a phone.

#include "platform/core/component.h"

namespace bv::kits {

class TouchControlsByInput : public Behaviour {
  BV_COMPONENT(TouchControlsByInput, Behaviour)
 public:
  void update() override;

  static void reflect(TypeBuilder<TouchControlsByInput>& t);
};

}  // namespace bv::kits
