/*
 * Gives scene files access to the colour and raycast switch through reflection.
 */
#include "platform/ui/graphic.h"

#include "platform/core/reflect.h"

namespace bv::ui {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bv::ui
