/*
 * Counts seconds with a repeating Timer call and, at waitTime, shows the call panel unless a
 * mission is running. Accepting the call or letting it end hands the template at position r to the
 * level manager and starts it, while declining hides the panel and restarts the count. Creation
 * does not begin the count: StartTimer has to be called for that.
 */
#include "level/free_mode_call_system.h"

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/core/reflect.h"
#include "platform/kits/random_source.h"

namespace bv {

FreeModeCallSystem* FreeModeCallSystem::Instance(Runtime& runtime) {
  return runtime.registeredInstance<FreeModeCallSystem>();
}

void FreeModeCallSystem::awake() {
  runtime().registerInstance(this);
  CalActive = false;
  // Only the first offer is random; the later ones follow in list order from there.
  r = runtime().service<kits::RandomSource>().range(0, static_cast<int>(missions.size()));
}

void FreeModeCallSystem::StartTimer() { invokeRepeating("Timer", 1.0f, 1.0f); }

void FreeModeCallSystem::StopTimer() {
  CalActive = false;
  cancelInvoke("Timer");
  time = 0;
}

void FreeModeCallSystem::Timer() {
  time += 1;
  if (time < waitTime) return;
  // The repeat is cancelled before the call goes out, so one StartTimer leads to one call at most.
  // With waitTime 10, the tenth tick gets here.
  cancelInvoke("Timer");
  time = 0;
  CallSend();
}

void FreeModeCallSystem::CallSend() {
  LevelManager* level = LevelManager::Instance(runtime());
  // When Timer leads here its repeat is already cancelled, so a call falling due during a mission
  // is dropped, not postponed.
  if (level && level->isInMission) return;
  level::setActive(CallUI, true);
  if (level) level->HideOrActiveCanvas(true);
}

void FreeModeCallSystem::callAccepted() {
  level::setActive(CallUI, false);
  ActivatedMission();
}

void FreeModeCallSystem::CallEnded() { ActivatedMission(); }

void FreeModeCallSystem::CallDecline() {
  level::setActive(CallUI, false);
  if (LevelManager* level = LevelManager::Instance(runtime())) level->HideOrActiveCanvas(false);
  StartTimer();
}

void FreeModeCallSystem::ActivatedMission() {
  CalActive = true;
  LevelManager* level = LevelManager::Instance(runtime());
  // No templates: nothing to offer, the city stays free.
  if (missions.empty() || !level) return;
  // r is a reflected field and can hold a position outside the list; such a value falls back to
  // the first template.
  if (r < 0 || r >= static_cast<int>(missions.size())) r = 0;
  const Ref<LevelsScript>& mission = missions[static_cast<size_t>(r)].mission;
  if (mission) {
    // FreeModeLevelStart takes no argument, so the template must be in place before it is called.
    level->levelForInstantiate = Ref<GameObject>(&mission->gameObject());
    level->FreeModeLevelStart();
  }
  // Wraps at the end: with three templates, 2 is followed by 0. An unset template is stepped over
  // too, so it cannot hold up the following offers.
  r = (r + 1) % static_cast<int>(missions.size());
}

void Mission::reflect(TypeBuilder<Mission>& t) { t.field("mission", &Mission::mission); }

void FreeModeCallSystem::reflect(TypeBuilder<FreeModeCallSystem>& t) {
  t.field("time", &FreeModeCallSystem::time)
      .field("CallUI", &FreeModeCallSystem::CallUI)
      .field("waitTime", &FreeModeCallSystem::waitTime)
      .field("missions", &FreeModeCallSystem::missions)
      .field("r", &FreeModeCallSystem::r)
      .field("CalActive", &FreeModeCallSystem::CalActive)
      .method("StartTimer", &FreeModeCallSystem::StartTimer)
      .method("StopTimer", &FreeModeCallSystem::StopTimer)
      .method("Timer", &FreeModeCallSystem::Timer)
      .method("CallSend", &FreeModeCallSystem::CallSend)
      .method("callAccepted", &FreeModeCallSystem::callAccepted)
      .method("CallEnded", &FreeModeCallSystem::CallEnded)
      .method("CallDecline", &FreeModeCallSystem::CallDecline)
      .method("ActivatedMission", &FreeModeCallSystem::ActivatedMission);
}

}  // namespace bv
