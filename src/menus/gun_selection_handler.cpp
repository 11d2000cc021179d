/*
 * Lets the player browse the guns, unlock one by watching a video and start the level with the one
 * shown. GunNumber ties the steps together: it counts from 1, while the object lists and the
 * "Weapon" keys count from 0, so those lookups subtract one. Both onEnable and browse set it and
 * then call SetLock and SetSpecs, which redraw the screen from it and from the settings store.
 * SelectVehicle publishes the number and hands over to the StartLevel routine.
 */
#include "menus/gun_selection_handler.h"

#include "menus/all_selection_handler.h"
#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "services/ads_utility.h"

namespace bv::menus {

GunSelectionHandler* GunSelectionHandler::Instance(Runtime& runtime) {
  return runtime.instance<GunSelectionHandler>();
}

bool GunSelectionHandler::needsNoGunChoice(int mode, int level) {
  if (mode == 1) return level == 3;
  if (mode == 2) return level == 2 || level == 4 || level == 6 || level == 12 || level == 14;
  return false;
}

void GunSelectionHandler::onEnable() {
  Runtime& rt = runtime();
  loading_ = false;  // a start cut short by leaving the screen ended with its routine
  log("Gun_Selection_Scene_Start");
  const GameManager& game = gameManagerOf(rt);
  if (needsNoGunChoice(game.currentMode, game.CurrentLevel)) {
    SelectVehicle();  // the number held now: "lastGun" is read only below
    return;
  }
  if (game.currentMode == 3) AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
  // With 5 guns a stored 7 becomes 1, so the GunNumber - 1 lookups that follow start at index 0 at
  // the lowest.
  GunNumber = itemNumberInRange(settingsOf(rt).getInt("lastGun", 1), static_cast<int>(buses.size()));
  SetLock();
  SetSpecs();
}

void GunSelectionHandler::SetLock() {
  Runtime& rt = runtime();
  GameObject* lockPanel = lockPanelOf(price.get());
  // The unlocked look is set up first; the block below turns it round when the gun is still
  // locked.
  if (lockPanel) lockPanel->setActive(false);
  setActive(watchVideoBtn, false);
  setActive(btnSelect, true);
  // Only a stored 1 counts as unlocked, and an absent key reads as 0. Gun 3 is kept under
  // "Weapon2".
  if (settingsOf(rt).getInt(keyOf("Weapon", GunNumber - 1), 0) != 1) {
    if (lockPanel) lockPanel->setActive(true);
    setActive(btnSelect, false);
    setActive(watchVideoBtn, true);
  }
  if (totalEarning) totalEarning->text = std::to_string(coinBalance(rt));
}

void GunSelectionHandler::SetSpecs() {
  log("Set_Gun_Specs");
  showOnly(specs, GunNumber - 1);
  showOnly(buses, GunNumber - 1);
}

void GunSelectionHandler::browse(int step) {
  playClick(runtime());
  const int count = static_cast<int>(buses.size());
  if (count == 0) return;
  // Wraps at both ends. The extra + count is needed because % keeps the sign in C++: with 5 guns,
  // stepping -1 from gun 1 gives -1, then 4, then gun 5; stepping +1 from gun 5 gives 0, then gun
  // 1.
  GunNumber = ((GunNumber - 1 + step) % count + count) % count + 1;
  SetLock();
  SetSpecs();
  log(step < 0 ? "Next_Gun_Btn_Pressed" : "Prev_Gun_Btn_Pressed");
}

void GunSelectionHandler::LeftFun() { browse(-1); }
void GunSelectionHandler::RightFun() { browse(1); }

void GunSelectionHandler::SelectVehicle() {
  if (loading_) return;  // a second press during the 1.5 s before the load
  Runtime& rt = runtime();
  log("Gun_Select_btn_Pressed");
  setActive(Loading, true);
  gameManagerOf(rt).CurrentGun = GunNumber;
  settingsOf(rt).setInt("lastGun", GunNumber);
  playClick(rt);
  loading_ = true;
  startRoutine(StartLevel(), "GunSelectionHandler.StartLevel");
}

Routine GunSelectionHandler::StartLevel() {
  log("GamePlay_Scene_Loading");
  // Real time keeps this delay running whatever the time scale is.
  co_await waitRealtime(kLoadDelay);
  AdsUtility::showAd(runtime(), false);
  const GameManager& game = gameManagerOf(runtime());
  log("Menus: starting mode " + std::to_string(game.currentMode) + " level " + std::to_string(game.CurrentLevel) +
      " with vehicle " + std::to_string(game.CurrentBike) + ", character " + std::to_string(game.CurrentChracter) +
      ", gun " + std::to_string(game.CurrentGun));
  async = runtime().loadSceneAsync(kGameplayScene);
}

// This object is the listener: both completion callbacks end in AfterVideoComplete, while the skip
// callbacks do nothing and leave the gun locked.
void GunSelectionHandler::WatchRewardedVideo() { AdsUtility::showRewardedInterstatial(runtime(), this); }

void GunSelectionHandler::AfterVideoComplete() {
  // Written before SetLock, which reads the same key back to decide whether Select is shown.
  settingsOf(runtime()).setInt(keyOf("Weapon", GunNumber - 1), 1);
  SetLock();
  startRoutine(PlayeConfetti(runtime(), Confetti), "GunSelectionHandler.PlayeConfetti");
}

void GunSelectionHandler::BackButton() {
  log("Gun_Selection_Back_Btn_Pressed");
  playClick(runtime());
  // Without an AllSelectionHandler the press is logged and clicks, but the screen stays.
  if (AllSelectionHandler* screens = AllSelectionHandler::Instance(runtime())) {
    screens->HandelSelection(screens->gunSelection, screens->levelsSelection);
  }
}

void GunSelectionHandler::reflect(TypeBuilder<GunSelectionHandler>& t) {
  t.field("buses", &GunSelectionHandler::buses)
      .field("specs", &GunSelectionHandler::specs)
      .field("GunNumber", &GunSelectionHandler::GunNumber)
      .field("watchVideoBtn", &GunSelectionHandler::watchVideoBtn)
      .field("price", &GunSelectionHandler::price)
      .field("totalEarning", &GunSelectionHandler::totalEarning)
      .field("btnSelect", &GunSelectionHandler::btnSelect)
      .field("Confetti", &GunSelectionHandler::Confetti)
      .field("Loading", &GunSelectionHandler::Loading)
      .method("LeftFun", &GunSelectionHandler::LeftFun)
      .method("RightFun", &GunSelectionHandler::RightFun)
      .method("SelectVehicle", &GunSelectionHandler::SelectVehicle)
      .method("WatchRewardedVideo", &GunSelectionHandler::WatchRewardedVideo)
      .method("BackButton", &GunSelectionHandler::BackButton)
      .method("AfterVideoComplete", &GunSelectionHandler::AfterVideoComplete);
}

}  // namespace bv::menus
