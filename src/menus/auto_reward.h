#pragma once
// AutoReward: a pop-up on the selection screens that counts down five seconds of game time
// and then asks the screen it belongs to for its rewarded ad, unless the player closes it
// first (closing switches it off, which ends the countdown). The rewarded ad's outcome goes
// to the screen, not to the pop-up. Main thread only.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace bv::menus {

class AutoReward : public Behaviour {
  BV_COMPONENT(AutoReward, Behaviour)
 public:
  bool Vehicles = false;
  bool Skins = false;
  bool Characters = false;
  bool Guns = false;
  float timeremaining = 5.0f;
  Ref<ui::Text> timerText;

  void onEnable() override;

  void VehicleUnlock();
  void CustomizeUnlock();
  void CharacterUnlock();
  void GunUnlock();
  void WatchVideo();

  static void reflect(TypeBuilder<AutoReward>& t);

 private:
  Routine Countdown();
  void only(bool AutoReward::*flag);
};

}  // namespace bv::menus
