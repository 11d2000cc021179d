/*
 * Enters the level folder's component types in the type registry through one call, which runs the
 * minimap kit's own registration first. Each registerType line names its class as a template
 * argument, so a new component needs both its header among the includes and a line in the
 * function.
 */
#include "level/register_level_types.h"

#include "level/auto_close.h"
#include "level/bar_animation_script.h"
#include "level/bg_voice_overs.h"
#include "level/check_distance.h"
#include "level/check_enemy_car_cross_trigger.h"
#include "level/check_enemy_car_cross_trigger_for_check_points.h"
#include "level/check_point_level_complete.h"
#include "level/collect_coin.h"
#include "level/collision_detection.h"
#include "level/controls_help.h"
#include "level/emojis_and_voices.h"
#include "level/fill_bar.h"
#include "level/free_mode_call_system.h"
#include "level/free_mode_level_enabler_script.h"
#include "level/game_play_item_unlocked.h"
#include "level/gun_pick_up.h"
#include "level/last_path_trigger.h"
#include "level/world_bounds.h"
#include "level/level_manager.h"
#include "level/level_start_calls.h"
#include "level/level_timer_ticker.h"
#include "level/levels_script.h"
#include "level/mode_level_content.h"
#include "level/moving_score.h"
#include "level/next_misson.h"
#include "level/pickup_spawner.h"
#include "level/playaudio.h"
#include "level/reward_level_complete.h"
#include "level/type_writer_effect.h"
#include "platform/core/reflect.h"
#include "platform/kits/register_minimap_types.h"

namespace bv::level {

// Leaving a component's line out does not break the build: the class still compiles and links, but
// this function no longer registers it.
void registerLevelTypes() {
  kits::registerMiniMapTypes();
  registerType<LevelManager>();
  registerType<LevelTimerTicker>();
  registerType<ControlsHelp>();
  registerType<LevelStartCalls>();
  registerType<ModeLevelContent>();
  // MissionDetail, the record that LevelsScript keeps in its missionsDetail list, has no line of
  // its own here; only the component that holds it is named.
  registerType<LevelsScript>();
  registerType<FreeModeCallSystem>();
  registerType<FreeModeLevelEnablerScript>();
  registerType<CheckDistance>();
  registerType<CheckEnemyCarCrossTrigger>();
  registerType<CheckEnemyCarCrossTriggerForCheckPoints>();
  registerType<NextMisson>();
  registerType<CheckPointLevelComplete>();
  registerType<LastPathTrigger>();
  registerType<WorldBounds>();
  registerType<CollectCoin>();
  registerType<GunPickUp>();
  registerType<PickupSpawner>();
  registerType<Playaudio>();
  registerType<EmojisAndVoices>();
  registerType<CollisionDetection>();
  registerType<BgVoiceOvers>();
  registerType<TypeWriterEffect>();
  registerType<BarAnimationScript>();
  registerType<FillBAR>();
  registerType<AutoClose>();
  registerType<MovingScore>();
  // This class also derives from RewardedVideoListenrer, but that base is not named here.
  registerType<RewardLevelComplete>();
  registerType<GamePlayItemUnlocked>();
}

}  // namespace bv::level
