/*
 * Counts down in real time, then sends the skip request as a message to the first object carrying
 * a level manager. Component and method are named by strings, so this code needs no level header.
 */
#include "menus/auto_skip_cutscene.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::menus {

void AutoSkipCutscene::onEnable() {
  timeremaining = 4.0f;
  startRoutine(Countdown(), "AutoSkipCutscene.Countdown");
}

Routine AutoSkipCutscene::Countdown() {
  // Starting from 4, the text runs 3, 2, 1, 0; the fifth step only waits, so the request goes out
  // one second after the 0.
  for (int i = 0; i < 5; ++i) {
    co_await waitRealtime(1.0);
    if (timeremaining > 0.0f) {
      timeremaining -= 1.0f;
      if (timerText) timerText->text = std::to_string(static_cast<int>(timeremaining));
    }
  }
  WatchVideo();
}

void AutoSkipCutscene::WatchVideo() {
  for (GameObject* object : runtime().objectsInScenes()) {
    if (object->getComponent("LevelManager")) {
      object->sendMessage("SkipCutsceneOnVideo");
      break;
    }
  }
  gameObject().setActive(false);
}

void AutoSkipCutscene::reflect(TypeBuilder<AutoSkipCutscene>& t) {
  t.field("timeremaining", &AutoSkipCutscene::timeremaining)
      .field("timerText", &AutoSkipCutscene::timerText)
      .method("WatchVideo", &AutoSkipCutscene::WatchVideo);
}

}  // namespace bv::menus
