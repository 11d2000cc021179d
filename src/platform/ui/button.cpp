/*
 * Exposes onClick to reflection and fires it on press(), handing the event the runtime's log.
 */
#include "platform/ui/button.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::ui {

void Button::reflect(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick); }

void Button::press() { onClick.invoke({}, &runtime().log()); }

}  // namespace bv::ui
