/*
 * Flips the switch and reports changes; scene files load through the silent setter.
 */
#include "platform/ui/toggle.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::ui {

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.property<bool>("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
      .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // Stored first, so listeners reading isOn() see the new state.
  isOn_ = on;
  onValueChanged.invoke(on, &runtime().log());
}

}  // namespace bv::ui
