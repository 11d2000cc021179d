/*
 * Exposes the switch shared by operable widgets to scene files.
 */
#include "platform/ui/selectable.h"

#include "platform/core/reflect.h"

namespace bv::ui {

void Selectable::reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable);
}

}  // namespace bv::ui
