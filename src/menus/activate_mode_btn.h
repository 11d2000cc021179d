#pragma once
// ActivateModeBtn: opens a mode button either once another mode's progress reaches a level
// or, time-based, 15 minutes after a time-based mode button was first shown. The time-based
// state is one-way and shared by all such buttons: "ModeUnlock" 0 (not started) -> 1
// (counting from the moment in "olddateyear1"...) -> 2 (open for good). The button's
// child 0 is its unlocked look, child 2 its lock overlay. Main thread only.

#include <ctime>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace bv::menus {

class ActivateModeBtn : public Behaviour {
  BV_COMPONENT(ActivateModeBtn, Behaviour)
 public:
  static constexpr int kUnlockMinutes = 15;

  // ---- settings
  int dependedonMode = 1;
  int unlockAfter = 1;
  bool IsTimeBase = false;
  Ref<ui::Text> text;  // the countdown

  // ---- run-time state (seconds since the epoch)
  std::time_t Current = 0;
  std::time_t Last = 0;

  void onEnable() override;
  void update() override;

  // Selectable, child 0 on, child 2 off.
  void OpenButton();
  // "UNLOCK AFTER \n <color=red> 00:MM:SS</color>" for the time still to wait.
  [[nodiscard]] static std::string countdownText(long long elapsedSeconds);

  static void reflect(TypeBuilder<ActivateModeBtn>& t);
};

}  // namespace bv::menus
