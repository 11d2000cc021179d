/*
 * On start, logs the message if there is one and launches a routine that sleeps for the delay
 * before asking for the next scene.
 */
#include "app/scene_switcher.h"

#include "platform/core/reflect.h"

namespace bv::app {

void SceneSwitcher::reflect(TypeBuilder<SceneSwitcher>& t) {
  t.field("message", &SceneSwitcher::message)
      .field("delay", &SceneSwitcher::delay)
      .field("nextScene", &SceneSwitcher::nextScene);
}

void SceneSwitcher::start() {
  if (!message.empty()) log(message);
  // Scene 0 is a valid target.
  if (nextScene >= 0) startRoutine(SwitchLater(), "SwitchLater");
}

Routine SceneSwitcher::SwitchLater() {
  co_await wait(delay);
  runtime().loadScene(nextScene);
}

}  // namespace bv::app
