/*
 * Hands health, hit box, squad captain and formation follower to registerType. These four refer to
 * one another at run time, so a scene using squads needs them together.
 */
#include "platform/kits/register_tactical_types.h"

#include "platform/core/reflect.h"
#include "platform/kits/tactical_formation_follower.h"
#include "platform/kits/tactical_health.h"
#include "platform/kits/tactical_hit_box.h"
#include "platform/kits/tactical_squad_captain.h"

namespace bv::kits {

void registerTacticalTypes() {
  registerType<Health>();
  registerType<HitBox>();
  registerType<SquadCaptain>();
  registerType<FormationFollower>();
}

}  // namespace bv::kits
