#include "level/mode_level_content.h"

#include <algorithm>

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"

namespace bv {

void ModeLevelContent::start() {
  const int mode = GameManager::Instance(runtime()).currentMode;
  if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return;
  LevelManager* level = LevelManager::Instance(runtime());
  if (!level) return;
  for (Level_Data& record : level->Levels) level::setActive(record.LevelObject, false);
  if (Level_Data* record = level->currentRecord()) {
    level::setActive(record->LevelObject, true);
    // The level's own objective count, as the controller takes it for modes 1 and 2.
    level->Objectives = record->Objective;
    level->LevelTime = record->LevelTime;
    // A level with a start of its own (the vehicle modes) opens as mode 1 does: the player
    // at the start, then the black screen lifted.
    if (record->SpawnPoint) {
      level->placePlayerAtSpawn();
      runtime().destroy(level->blackScreen, kBlackScreenSeconds);
    }
  }
}

void ModeLevelContent::reflect(TypeBuilder<ModeLevelContent>& t) { t.field("modes", &ModeLevelContent::modes); }

}  // namespace bv
