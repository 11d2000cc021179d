#include "menus/vehicle_levels_list.h"

#include <string>

#include "level/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

namespace {
bool isVehicleMode(int mode) { return mode == 3 || mode == 5 || mode == 6 || mode == 7; }
}  // namespace

void VehicleLevelsList::SelectMode(int mode) {
  if (isVehicleMode(mode)) selectedMode = mode;
}

void VehicleLevelsList::SelectLevel(int level) {
  if (level >= 1 && level <= 20) selectedLevel = level;
}

void VehicleLevelsList::Play() {
  if (loading_) return;
  loading_ = true;
  if (Loading) Loading->setActive(true);
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  game.SessionStatus = 1;
  game.currentMode = selectedMode;
  game.CurrentLevel = selectedLevel;
  game.CurrentBike = 1;
  game.CurrentChracter = 1;
  game.CurrentGun = 1;
  rt.log().info("Vehicle levels: starting mode " + std::to_string(selectedMode) + " level " +
                std::to_string(selectedLevel));
  rt.loadScene(kGameplayScene);
}

void VehicleLevelsList::reflect(TypeBuilder<VehicleLevelsList>& t) {
  t.field("Loading", &VehicleLevelsList::Loading)
      .method("SelectMode", &VehicleLevelsList::SelectMode)
      .method("SelectLevel", &VehicleLevelsList::SelectLevel)
      .method("Play", &VehicleLevelsList::Play);
}

}  // namespace bv
