/*
 * Drives the vehicle selection screen. onEnable picks the model list for the current mode and
 * restores the vehicle number, and then SetLock redraws price and buttons while SetSpecs redraws
 * model and figures. Browsing changes the number and runs the same two methods again. The number
 * is shared through the MenuStatics service and counts from 1, whereas list positions and unlock
 * keys count from 0. What differs by mode comes mostly from vehicleRulesOf.
 */
#include "menus/bike_selection_handler.h"

#include "menus/custmization_script.h"
#include "menus/menu_common.h"
#include "menus/menu_statics.h"
#include "menus/vehicle_rules.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "services/ads_utility.h"

namespace bv::menus {

namespace {

// Switches the parent of the first model, so the models of a list are expected to share one
// parent. An empty list, an empty first entry or a missing parent changes nothing.
void setGroupActive(const std::vector<Ref<GameObject>>& models, bool active) {
  if (models.empty() || !models.front()) return;
  if (GameObject* group = models.front()->parentObject()) group->setActive(active);
}

}  // namespace

BikeSelectionHandler* BikeSelectionHandler::Instance(Runtime& runtime) {
  return runtime.instance<BikeSelectionHandler>();
}

int& BikeSelectionHandler::vehcileNumber(Runtime& runtime) { return runtime.service<MenuStatics>().vehcileNumber; }

int BikeSelectionHandler::mode() const { return gameManagerOf(runtime()).currentMode; }

void BikeSelectionHandler::onEnable() {
  Runtime& rt = runtime();
  const int m = mode();
  int& number = vehcileNumber(rt);
  // Both groups go off first, because the one shown on an earlier visit may belong to another
  // mode.
  setGroupActive(bikes, false);
  setGroupActive(cars, false);
  // Modes outside these two branches keep the guns list and the number as they stand.
  if (m == 1 || m == 7) {
    guns = bikes;
    number = settingsOf(rt).getInt("lastBike", 1);
  } else if (m == 2) {
    guns = cars;
    number = settingsOf(rt).getInt("lastCar", 1);
  }
  // The number is shared between modes whose lists may differ in length, so it is fitted to the
  // current list before anything is indexed with it.
  number = itemNumberInRange(number, static_cast<int>(guns.size()));
  setGroupActive(guns, true);
  activeObjectIdx = number - 1;
  if (m == 1 || m == 2 || m == 4 || m == 7) unlockString = unlockString_for_Bike;

  const VehicleRules rules = vehicleRulesOf(m);
  if (custmizationScript && rules.setsPaintKind) custmizationScript->itemType = rules.paintKind;
  if (m == 3) CameraSetUpForBoat(true);
  if (m == 5 || m == 6) CameraSetUpForBoat(false);

  SetLock();
  SetSpecs();
  if (m != 3) AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
}

void BikeSelectionHandler::CameraSetUpForBoat(bool on) {
  setActiveAll(itemsOffForBoatMode, !on);
  setActiveAll(itemsOnForBoatMode, on);
  if (!BoatCam) return;
  // The orbit component is found by its type name and cast to Behaviour, which offers the enable
  // switch used here.
  if (Component* orbit = BoatCam->getComponent("DragMouseOrbitForBoat")) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(orbit)) behaviour->setEnabled(on);
  }
  // With the orbit off, the camera returns to the fixed pose of CamPos; with it on, the pose is
  // left alone.
  if (!on && CamPos) {
    BoatCam->transform().setPosition(CamPos->position());
    BoatCam->transform().setRotation(CamPos->rotation());
  }
}

void BikeSelectionHandler::SetLock() {
  Runtime& rt = runtime();
  const int m = mode();
  const int n = vehcileNumber(rt);
  GameObject* lockPanel = lockPanelOf(price.get());
  // Sets the unlocked look first; the locked branch below then overrides it. A mode without an
  // unlock prefix therefore always shows its vehicles as selectable.
  if (lockPanel) lockPanel->setActive(false);
  setActive(watchVideoBtn, false);
  setActive(btnSelect, true);
  setActive(customizeBtn, m != 6 && vehicleRulesOf(m).offersPaint);

  const VehicleRules rules = vehicleRulesOf(m);
  // Vehicle 3 is looked up under index 2. A key that was never written reads as 0 and so counts as
  // locked.
  if (rules.unlockPrefix && settingsOf(rt).getInt(keyOf(rules.unlockPrefix, n - 1), 0) != 1) {
    if (price) price->text = textAt(unlockString, n - 1);
    if (lockPanel) lockPanel->setActive(true);
    setActive(btnSelect, false);
    setActive(watchVideoBtn, true);
    setActive(customizeBtn, false);
  }
  if (totalEarning) totalEarning->text = std::to_string(coinBalance(rt));
}

void BikeSelectionHandler::SetSpecs() {
  const int n = vehcileNumber(runtime());
  if (custmizationScript) {
    // The number has to be handed over before the call below, which takes no argument.
    custmizationScript->currentItemNo = n;
    custmizationScript->CurrentVehicalTexture();
  }
  if (mode() == 3) {
    // The boat models stay in place; the orbit camera moves between them.
    if (BoatCam && n - 1 < static_cast<int>(guns.size()) && guns[static_cast<size_t>(n - 1)]) {
      BoatCam->sendMessage("SetTarget", Value(guns[static_cast<size_t>(n - 1)]));
    }
    // Returns before showOnly, which would otherwise hide the boats that are not selected.
    return;
  }
  showOnly(specs, n - 1);
  showOnly(guns, n - 1);
}

void BikeSelectionHandler::browse(int step) {
  Runtime& rt = runtime();
  playClick(rt);
  const int count = static_cast<int>(guns.size());
  if (count == 0) return;
  // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the added
  // count: with four vehicles, a step of -1 from index 0 gives -1, then 3, and a step of 1 from
  // index 3 gives 0.
  activeObjectIdx = ((activeObjectIdx + step) % count + count) % count;
  vehcileNumber(rt) = activeObjectIdx + 1;
  SetLock();
  SetSpecs();
}

void BikeSelectionHandler::LeftFun() { browse(-1); }
void BikeSelectionHandler::RightFun() { browse(1); }

void BikeSelectionHandler::SelectVehicle() {
  Runtime& rt = runtime();
  playClick(rt);
  const int n = vehcileNumber(rt);
  // A mode without such a key remembers nothing for the next visit, but the choice still reaches
  // the game manager below.
  if (const char* key = vehicleRulesOf(mode()).lastSelectedKey) settingsOf(rt).setInt(key, n);
  gameManagerOf(rt).CurrentBike = n;
}

void BikeSelectionHandler::WatchRewardedVideo() { AdsUtility::showRewardedInterstatial(runtime(), this); }

void BikeSelectionHandler::AfterVideoComplete() {
  Runtime& rt = runtime();
  if (const char* prefix = vehicleRulesOf(mode()).rewardPrefix) {
    // Mode and number are read when this runs, so the unlock goes to the vehicle selected at that
    // moment.
    settingsOf(rt).setInt(keyOf(prefix, vehcileNumber(rt) - 1), 1);
  }
  // Must follow the write above, because SetLock reads the settings again to choose the buttons.
  SetLock();
  startRoutine(PlayeConfetti(rt, Confetti), "BikeSelectionHandler.PlayeConfetti");
}

void BikeSelectionHandler::BackButton() {
  log("BikeSelectionHandler_Back_btn");
  playClick(runtime());
  AdsUtility::hideBigBanner(runtime());
}

void BikeSelectionHandler::reflect(TypeBuilder<BikeSelectionHandler>& t) {
  t.field("guns", &BikeSelectionHandler::guns)
      .field("bikes", &BikeSelectionHandler::bikes)
      .field("cars", &BikeSelectionHandler::cars)
      .field("specs", &BikeSelectionHandler::specs)
      .field("unlockString", &BikeSelectionHandler::unlockString)
      .field("unlockString_for_Bike", &BikeSelectionHandler::unlockString_for_Bike)
      .field("BoatCam", &BikeSelectionHandler::BoatCam)
      .field("CamPos", &BikeSelectionHandler::CamPos)
      .field("itemsOnForBoatMode", &BikeSelectionHandler::itemsOnForBoatMode)
      .field("itemsOffForBoatMode", &BikeSelectionHandler::itemsOffForBoatMode)
      .field("watchVideoBtn", &BikeSelectionHandler::watchVideoBtn)
      .field("price", &BikeSelectionHandler::price)
      .field("totalEarning", &BikeSelectionHandler::totalEarning)
      .field("btnSelect", &BikeSelectionHandler::btnSelect)
      .field("customizeBtn", &BikeSelectionHandler::customizeBtn)
      .field("custmizationScript", &BikeSelectionHandler::custmizationScript)
      .field("Confetti", &BikeSelectionHandler::Confetti)
      .method("LeftFun", &BikeSelectionHandler::LeftFun)
      .method("RightFun", &BikeSelectionHandler::RightFun)
      .method("SelectVehicle", &BikeSelectionHandler::SelectVehicle)
      .method("WatchRewardedVideo", &BikeSelectionHandler::WatchRewardedVideo)
      .method("BackButton", &BikeSelectionHandler::BackButton)
      .method("AfterVideoComplete", &BikeSelectionHandler::AfterVideoComplete);
}

}  // namespace bv::menus
