/*
 * Counts down on a selection screen and then passes the ad request to the screen that opened it.
 * Four flags say which screen that is, and the Unlock methods set them so that exactly one is on.
 * The flag must be set before the countdown ends, because WatchVideo reads it only then. The
 * pop-up switches itself off afterwards.
 */
#include "menus/auto_reward.h"

#include "menus/bike_selection_handler.h"
#include "menus/character_selection_handler.h"
#include "menus/custmization_script.h"
#include "menus/gun_selection_handler.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "services/ads_utility.h"

namespace bv::menus {

namespace {

void showCount(const Ref<ui::Text>& text, float seconds) {
  if (text) text->text = std::to_string(static_cast<int>(seconds));
}

}  // namespace

void AutoReward::onEnable() {
  AdsUtility::hideBigBanner(runtime());
  // Reset on each showing, since the pop-up is reused and the field still holds what the last
  // countdown left.
  timeremaining = 5.0f;
  startRoutine(Countdown(), "AutoReward.Countdown");
}

Routine AutoReward::Countdown() {
  for (int i = 0; i < 5; ++i) {
    co_await wait(1.0);
    if (timeremaining > 0.0f) {
      timeremaining -= 1.0f;
      showCount(timerText, timeremaining);
    }
  }
  WatchVideo();
}

// Clears the four flags before setting the one the member pointer names, so a choice from an
// earlier showing cannot win in WatchVideo, which takes the first flag it finds set.
void AutoReward::only(bool AutoReward::*flag) {
  Vehicles = Skins = Characters = Guns = false;
  this->*flag = true;
}

void AutoReward::VehicleUnlock() { only(&AutoReward::Vehicles); }
void AutoReward::CustomizeUnlock() { only(&AutoReward::Skins); }
void AutoReward::CharacterUnlock() { only(&AutoReward::Characters); }
void AutoReward::GunUnlock() { only(&AutoReward::Guns); }

void AutoReward::WatchVideo() {
  Runtime& rt = runtime();
  if (Vehicles) {
    if (auto* screen = BikeSelectionHandler::Instance(rt)) screen->WatchRewardedVideo();
    // onEnable hid the big banner, so the vehicle branch and the skin branch show it again, even
    // if their screen is not found.
    AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
  } else if (Skins) {
    if (auto* screen = CustmizationScript::Instance(rt)) screen->WatchRewardedVideo();
    AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
  } else if (Characters) {
    if (auto* screen = CharacterSelectionHandler::Instance(rt)) screen->WatchRewardedVideo();
  } else if (Guns) {
    if (auto* screen = GunSelectionHandler::Instance(rt)) screen->WatchRewardedVideo();
  }
  // Reached in every case: with no flag set, the pop-up simply closes.
  gameObject().setActive(false);
}

void AutoReward::reflect(TypeBuilder<AutoReward>& t) {
  t.field("Vehicles", &AutoReward::Vehicles)
      .field("Skins", &AutoReward::Skins)
      .field("Characters", &AutoReward::Characters)
      .field("Guns", &AutoReward::Guns)
      .field("timeremaining", &AutoReward::timeremaining)
      .field("timerText", &AutoReward::timerText)
      .method("VehicleUnlock", &AutoReward::VehicleUnlock)
      .method("CustomizeUnlock", &AutoReward::CustomizeUnlock)
      .method("CharacterUnlock", &AutoReward::CharacterUnlock)
      .method("GunUnlock", &AutoReward::GunUnlock)
      .method("WatchVideo", &AutoReward::WatchVideo);
}

}  // namespace bv::menus
