#pragma once
// Toggle: an on/off switch. onValueChanged gets the new state (a bool) and fires only on a
// change; a tap through the event system flips it.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bv::ui {

class Toggle : public Selectable {
  BV_COMPONENT(Toggle, Selectable)
 public:
  Event onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  static void reflect(TypeBuilder<Toggle>& t);

 private:
  bool isOn_ = true;
};

}  // namespace bv::ui
