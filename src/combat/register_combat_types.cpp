#include "combat/register_combat_types.h"

#include "combat/explosion_force.h"
#include "combat/generic_shooter.h"
#include "combat/look_cam.h"
#include "combat/mouse_lock.h"
#include "combat/muzzlescript.h"
#include "combat/playercontroller.h"
#include "combat/playerrotate.h"
#include "combat/raycastfire.h"
#include "combat/weaponselector.h"
#include "platform/kits/register_fps_types.h"

namespace bv::combat {

void registerCombatTypes() {
  kits::registerFpsTypes();
  registerType<playercontroller>();
  registerType<playerrotate>();
  registerType<MouseLock>();
  registerType<lookCam>();
  registerType<weaponselector>();
  registerType<genericShooter>();
  registerType<raycastfire>();
  registerType<explosionForce>();
  registerType<muzzlescript>();
}

}  // namespace bv::combat
