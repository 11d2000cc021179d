/*
 * Enabling the object starts a routine that sleeps for closeTime, unaffected by game time scaling,
 * and then deactivates the object.
 */
#include "level/auto_close.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace bv {

void AutoClose::onEnable() { startRoutine(CloseLater(), "CloseLater"); }

Routine AutoClose::CloseLater() {
  co_await waitRealtime(closeTime);
  gameObject().setActive(false);
}

void AutoClose::reflect(TypeBuilder<AutoClose>& t) { t.field("closeTime", &AutoClose::closeTime); }

}  // namespace bv
