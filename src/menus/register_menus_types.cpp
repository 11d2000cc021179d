/*
 * Makes the menu component classes known to the type registry, with one registerType call for each
 * class, so that scene files can use them.
 */
#include "menus/register_menus_types.h"

#include "menus/activate_mode_btn.h"
#include "menus/all_selection_handler.h"
#include "menus/auto_reward.h"
#include "menus/auto_skip_cutscene.h"
#include "menus/bike_selection_handler.h"
#include "menus/character_selection_handler.h"
#include "menus/custmization_script.h"
#include "menus/daily_reward.h"
#include "menus/gun_selection_handler.h"
#include "menus/levels_handler.h"
#include "menus/main_menu_handler.h"
#include "menus/profile_script.h"
#include "menus/rate_system.h"
#include "menus/rate_us_handler.h"
#include "menus/set_text.h"
#include "menus/vehicle_levels_list.h"
#include "menus/item_stage.h"
#include "menus/turntable.h"

namespace bv::menus {

// A new menu component needs its header included above and a call here; including the header alone
// registers nothing. Register before loading a scene that uses these types.
void registerMenusTypes() {
  registerType<AllSelectionHandler>();
  registerType<ItemStage>();
  registerType<Turntable>();
  registerType<MainMenuHandler>();
  registerType<ProfileScript>();
  registerType<BikeSelectionHandler>();
  registerType<CharacterSelectionHandler>();
  registerType<GunSelectionHandler>();
  registerType<CustmizationScript>();
  registerType<LevelsHandler>();
  registerType<ActivateModeBtn>();
  registerType<SetText>();
  registerType<DailyReward>();
  registerType<AutoReward>();
  registerType<AutoSkipCutscene>();
  registerType<RateSystem>();
  registerType<RateUsHandler>();
  // This class lives in the enclosing bv namespace, not in bv::menus; the unqualified name is
  // still found from here.
  registerType<VehicleLevelsList>();
}

}  // namespace bv::menus
