#include "combat/shot_noise.h"
#include "combat/register_combat_types.h"

#include "combat/auto_aim.h"
#include "combat/bullet.h"
#include "combat/check_enemy.h"
#include "combat/check_guns.h"
#include "combat/explosion_force.h"
#include "combat/generic_shooter.h"
#include "combat/gun_view_motion.h"
#include "combat/hit_feedback.h"
#include "combat/invincibility_cloak.h"
#include "combat/last_bullet_effect.h"
#include "combat/last_bullet_player.h"
#include "combat/look_cam.h"
#include "combat/mouse_lock.h"
#include "combat/muzzlescript.h"
#include "combat/player_damage.h"
#include "combat/playercontroller.h"
#include "combat/playerrotate.h"
#include "combat/raycastfire.h"
#include "combat/s3d_character_damage.h"
#include "combat/scope_items.h"
#include "combat/scope_projector.h"
#include "combat/scope_slider.h"
#include "combat/scope_ui.h"
#include "combat/set_auto_aim.h"
#include "combat/tween_manager_3d.h"
#include "combat/weaponselector.h"
#include "platform/kits/register_fps_types.h"

namespace bv::combat {

void registerCombatTypes() {
  kits::registerFpsTypes();
  registerType<playercontroller>();
  registerType<ShotNoise>();
  registerType<playerrotate>();
  registerType<MouseLock>();
  registerType<lookCam>();
  registerType<weaponselector>();
  registerType<HitFeedback>();
  registerType<genericShooter>();
  registerType<GunViewMotion>();
  registerType<raycastfire>();
  registerType<explosionForce>();
  registerType<muzzlescript>();
  registerType<S3DCharacterDamage>();
  registerType<PlayerDamage>();
  registerType<checkGuns>();
  registerType<CheckEnemy>();
  registerType<ScopeItems>();
  registerType<ScopeSlider>();
  registerType<ScopeUI>();
  registerType<ScopeProjector>();
  registerType<AutoAim>();
  registerType<SetAutoAim>();
  registerType<LastBulletEffect>();
  registerType<LastBulletPlayer>();
  registerType<Bullet>();
  registerType<TweenManager3D>();
  registerType<InvincibilityCloak>();
}

}  // namespace bv::combat
