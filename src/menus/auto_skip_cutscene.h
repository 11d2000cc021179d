#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace bv::menus {

// AutoSkipCutscene: the gameplay scene's pop-up that skips a cut-scene for a rewarded ad
// after a four-second countdown in real time (the cut-scene may pause the game).
class AutoSkipCutscene : public Behaviour {
  BV_COMPONENT(AutoSkipCutscene, Behaviour)
 public:
  float timeremaining = 4.0f;
  Ref<ui::Text> timerText;

  void onEnable() override;
  // Asks the level controller (found by its type name) to skip on a rewarded video.
  void WatchVideo();

  static void reflect(TypeBuilder<AutoSkipCutscene>& t);

 private:
  Routine Countdown();
};

}  // namespace bv::menus
