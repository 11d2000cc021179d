/*
 * Lets the player pick a vehicle mode and level, then starts it. Selections pass through
 * showLocks, which rereads the unlock counter, updates the buttons and returns the highest open
 * level, and showSelection then rewrites the label. Play copies the choice into GameManager and
 * loads the gameplay scene.
 */
#include "menus/vehicle_levels_list.h"

#include <algorithm>
#include <string>

#include "level/game_manager.h"
#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

namespace {
bool isVehicleMode(int mode) { return mode == 3 || mode == 5 || mode == 6 || mode == 7; }

// Mode 7 falls to the default, since SelectMode accepts just 3, 5, 6 and 7.
const char* vehicleOfMode(int mode) {
  switch (mode) {
    case 3: return "BOAT";
    case 5: return "TRUCK";
    case 6: return "HELICOPTER";
    default: return "BIKE";
  }
}
}  // namespace

void VehicleLevelsList::start() {
  // The highest open level is preselected, so the player can go straight on with Play.
  selectedLevel = showLocks();
  showSelection();
}

void VehicleLevelsList::SelectMode(int mode) {
  // Another mode number changes neither mode nor level; the label is simply written again.
  if (isVehicleMode(mode)) {
    selectedMode = mode;
    selectedLevel = showLocks();
  }
  showSelection();
}

void VehicleLevelsList::SelectLevel(int level) {
  const int open = showLocks();
  // With 4 levels open, level 4 is accepted and 5 leaves the selection as it was. With Locked off,
  // the limit is kLevels.
  if (level >= 1 && level <= (Locked ? open : kLevels)) selectedLevel = level;
  showSelection();
}

int VehicleLevelsList::showLocks() {
  // The key index is one below the mode: mode 3 reads "UnlockLevels2".
  const int stored = menus::settingsOf(runtime()).getInt(menus::keyOf("UnlockLevels", selectedMode - 1), 1);
  // A migrated or edited key may hold 0, a negative number or more than the levels.
  const int open = std::clamp(stored, 1, kLevels);
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    // Index i stands for level i + 1, so 3 open levels make indexes 0 to 2 selectable.
    const bool selectable = !Locked || static_cast<int>(i) < open;
    if (!LevelButtons[i]) continue;
    LevelButtons[i]->interactable = selectable;
    // The "Lock" child is optional; when present it shows exactly while the button cannot be used.
    if (Transform* lock = LevelButtons[i]->transform().find("Lock")) lock->gameObject().setActive(!selectable);
  }
  return open;
}

void VehicleLevelsList::showSelection() {
  if (Selection) {
    Selection->text = std::string("MODE ") + std::to_string(selectedMode) + " " + vehicleOfMode(selectedMode) +
                      ", LEVEL " + std::to_string(selectedLevel);
  }
}

void VehicleLevelsList::Play() {
  // A second press after the load has begun stops here, so the session is set up and the scene
  // requested once.
  if (loading_) return;
  loading_ = true;
  if (Loading) Loading->setActive(true);
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  game.SessionStatus = 1;
  // The choice goes into GameManager before loadScene, as this object's own fields belong to the
  // scene being left.
  game.currentMode = selectedMode;
  game.CurrentLevel = selectedLevel;
  // Bike, character and gun go back to number 1, replacing choices made on other screens.
  game.CurrentBike = 1;
  game.CurrentChracter = 1;
  game.CurrentGun = 1;
  rt.log().info("Vehicle levels: starting mode " + std::to_string(selectedMode) + " level " +
                std::to_string(selectedLevel));
  rt.loadScene(kGameplayScene);
}

void VehicleLevelsList::reflect(TypeBuilder<VehicleLevelsList>& t) {
  t.field("Loading", &VehicleLevelsList::Loading)
      .field("Selection", &VehicleLevelsList::Selection)
      .field("Locked", &VehicleLevelsList::Locked)
      .field("LevelButtons", &VehicleLevelsList::LevelButtons)
      .method("SelectMode", &VehicleLevelsList::SelectMode)
      .method("SelectLevel", &VehicleLevelsList::SelectLevel)
      .method("Play", &VehicleLevelsList::Play);
}

}  // namespace bv
