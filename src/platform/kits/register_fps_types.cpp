/*
 * Registers the nine component types of the first-person kit in a single function that keeps no
 * state and takes no branches. Nothing here discovers types by itself, so a new component needs
 * both its include and its registerType call.
 */
#include "platform/kits/register_fps_types.h"

#include "platform/kits/fps_ammo_pickup.h"
#include "platform/kits/fps_camera_pitch.h"
#include "platform/kits/fps_camera_shake.h"
#include "platform/kits/fps_grenade.h"
#include "platform/kits/fps_grenade_thrower.h"
#include "platform/kits/fps_melee_weapon.h"
#include "platform/kits/fps_touch_button.h"
#include "platform/kits/fps_touch_controls_by_input.h"
#include "platform/kits/fps_touch_joystick.h"

namespace bv::kits {

void registerFpsTypes() {
  registerType<FpsCameraPitch>();
  registerType<FpsCameraShake>();
  registerType<FpsGrenadeThrower>();
  registerType<FpsGrenade>();
  registerType<FpsMeleeWeapon>();
  registerType<FpsAmmoPickup>();
  registerType<FpsTouchButton>();
  registerType<FpsTouchJoystick>();
  registerType<TouchControlsByInput>();
}

}  // namespace bv::kits
