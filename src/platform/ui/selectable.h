#pragma once
// Selectable: what the widgets a person operates have in common (Button, Toggle, Slider,
// Scrollbar, InputField): the interactable switch the event system checks.

#include "platform/core/component.h"

namespace bv::ui {

class Selectable : public Behaviour {
  BV_COMPONENT(Selectable, Behaviour)
 public:
  bool interactable = true;

  static void reflect(TypeBuilder<Selectable>& t);
};

}  // namespace bv::ui
