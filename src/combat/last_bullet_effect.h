#pragma once
// The bullet camera: replays the shot that hit the last objective creature as a bullet flying
// from the player's double to the hit point in 7 seconds of game time, watched by its camera. On
// arrival the creature dies with a blood splash and, 1.2 seconds later, the level is won. The
// death voice comes 7 seconds of real time after the shot. When the flight ends the time scale is
// set back to 1, whatever the bullet's animation left it at, so the win and what follows it run
// at normal speed.

#include "level/links/last_bullet_shot.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/particle_system.h"

namespace bv {

class LastBulletPlayer;

class LastBulletEffect : public Behaviour, public LastBulletShot {
  BV_COMPONENT(LastBulletEffect, Behaviour)
 public:
  static constexpr float kFlightTime = 7.0f;
  static constexpr float kWinDelay = 1.2f;
  static constexpr float kDeathVoiceDelay = 7.0f;

  Ref<GameObject> Bullet;
  Ref<LastBulletPlayer> _player;
  Ref<render::ParticleSystem> BloodSplashParticleSystem;

  void ShootBullet(GameObject* startPostion, Vector3 endPostion, animation::Animator* anim,
                   bool ignoreLastCall) override;
  void Win();

  static void reflect(TypeBuilder<LastBulletEffect>& t);

 private:
  Routine deathVoice();
  void arrive(const Ref<animation::Animator>& anim, bool ignoreLastCall);
};

}  // namespace bv
