/*
 * Hides the cursor again on each update, undoing whatever showed it in between.
 */
#include "combat/mouse_lock.h"

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace bv {

void MouseLock::update() { runtime().service<input::Input>().setCursorVisible(false); }

}  // namespace bv
