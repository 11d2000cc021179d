/*
 * Repeats a tick while enabled and forwards it to the level controller. The first tick comes one
 * full rate after enabling, and disabling cancels the repetition.
 */
#include "level/level_timer_ticker.h"

#include "level/level_manager.h"
#include "platform/core/reflect.h"

namespace bv {

void LevelTimerTicker::onEnable() { invokeRepeating("Tick", rate, rate); }
void LevelTimerTicker::onDisable() { cancelInvoke("Tick"); }

void LevelTimerTicker::Tick() {
  // The controller is looked up on each tick, so a tick without one does nothing.
  if (LevelManager* level = LevelManager::Instance(runtime())) level->GameTimer();
}

void LevelTimerTicker::reflect(TypeBuilder<LevelTimerTicker>& t) {
  t.field("rate", &LevelTimerTicker::rate).method("Tick", &LevelTimerTicker::Tick);
}

}  // namespace bv
