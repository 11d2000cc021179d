#pragma once
// Button: onClick runs its scene bindings in order, then the listeners added at run time.
// press() is the code path (a mission pressing the get-out button itself) and does not
// check anything; a person's tap goes through EventSystem::click, which does.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bv::ui {

class Button : public Selectable {
  BV_COMPONENT(Button, Selectable)
 public:
  Event onClick;

  void press();

  static void reflect(TypeBuilder<Button>& t);
};

}  // namespace bv::ui
