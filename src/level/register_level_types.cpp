#include "level/register_level_types.h"

#include "level/free_mode_call_system.h"
#include "level/game_play_item_unlocked.h"
#include "level/reward_level_complete.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/core/reflect.h"

namespace bv::level {

void registerLevelTypes() {
  registerType<LevelManager>();
  registerType<LevelsScript>();
  registerType<FreeModeCallSystem>();
  registerType<RewardLevelComplete>();
  registerType<GamePlayItemUnlocked>();
}

}  // namespace bv::level
