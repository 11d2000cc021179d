/*
 * Registers the enemies' and civilians' component types in one call, together with the kits they
 * use; a new component of this kind needs its own line here.
 */
#include "enemies/register_enemies_types.h"

#include "enemies/check_voilance_area.h"
#include "enemies/cutsene_civilian_script.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_agent.h"
#include "enemies/enemy_health_canves.h"
#include "enemies/enemy_health_filler.h"
#include "enemies/enemy_hit_box.h"
#include "enemies/papulation_script.h"
#include "enemies/patrol_1.h"
#include "enemies/squad_member_setter.h"
#include "platform/core/reflect.h"
#include "platform/kits/register_spline_types.h"
#include "platform/kits/register_tactical_types.h"

namespace bv::enemies {

void registerEnemiesTypes() {
  // Some enemy components refer to kit types, as SquadMemberSetter does to SquadCaptain, so the
  // kits are registered along with them.
  kits::registerTacticalTypes();
  kits::registerSplineTypes();
  registerType<EnemyHealthCanves>();
  registerType<muzzel_FlashScript>();
  registerType<EnemyAi>();
  registerType<EnemyHitBox>();
  registerType<EnemyAIAgent>();
  registerType<EnemyHealthFiller>();
  registerType<Patrol_1>();
  registerType<PapulationScript>();
  registerType<CheckVoilanceArea>();
  registerType<CutseneCivilianScript>();
  registerType<SquadMemberSetter>();
}

}  // namespace bv::enemies
