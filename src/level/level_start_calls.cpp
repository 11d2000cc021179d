/*
 * Fires the onStart event with an empty argument list and passes the runtime's log along with it.
 */
#include "level/level_start_calls.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void LevelStartCalls::start() { onStart.invoke({}, &runtime().log()); }

void LevelStartCalls::reflect(TypeBuilder<LevelStartCalls>& t) { t.field("onStart", &LevelStartCalls::onStart); }

}  // namespace bv
