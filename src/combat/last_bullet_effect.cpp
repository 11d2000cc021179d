/*
 * Stages the final shot as a timed sequence. ShootBullet poses the rig and the bullet, starts the
 * delayed voice line and hands the bullet to the tweener. Everything after the flight hangs on the
 * tween's completion, which calls arrive, and arrive schedules Win by name. With ignoreLastCall
 * set the flight and the death still play, but the voice line and the win are left out.
 */
#include "combat/last_bullet_effect.h"

#include "combat/last_bullet_player.h"
#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/tween/tweener.h"

namespace bv {

namespace {
void tellLevel(Runtime& runtime, const char* operation) {
  if (LevelManager* level = LevelManager::Instance(runtime)) level->gameObject().sendMessage(operation);
}
}  // namespace

void LastBulletEffect::ShootBullet(GameObject* startPostion, Vector3 endPostion,
                                   animation::Animator* anim, bool ignoreLastCall) {
  if (!Bullet || !_player) return;
  // The rig moves before the muzzle is aimed and the bullet takes the muzzle's pose last, so the
  // bullet starts at the final place and heading. Without a start object the rig stays where it
  // is.
  if (startPostion) {
    Transform* body = startPostion->transform().getChild(0);
    Transform& from = body ? *body : startPostion->transform();
    _player->transform().setPositionAndRotation(from.position(), from.rotation());
  }
  Transform& muzzle =
      _player->BulletPosition ? _player->BulletPosition->transform() : _player->transform();
  muzzle.lookAt(endPostion);
  Bullet->transform().setPositionAndRotation(muzzle.position(), muzzle.rotation());

  if (gameObject().activeInHierarchy() && !ignoreLastCall) startRoutine(deathVoice(), "deathVoice");

  tween::TweenOptions options;
  Ref<animation::Animator> creature(anim);
  Ref<GameObject> self(&gameObject());
  // The flight can outlast this component, so the Ref to its object is tested before the captured
  // this is used.
  options.onComplete = [this, self, creature, ignoreLastCall] {
    if (self) arrive(creature, ignoreLastCall);
  };
  runtime().service<tween::Tweener>().moveTo(Bullet->transform(), endPostion, kFlightTime,
                                             tween::Ease::Linear, options);
}

Routine LastBulletEffect::deathVoice() {
  // Real time keeps this delay independent of the time scale, unlike the flight.
  co_await waitRealtime(kDeathVoiceDelay);
  tellLevel(runtime(), "EnemyDeathVoiceOver");
}

void LastBulletEffect::arrive(const Ref<animation::Animator>& anim, bool ignoreLastCall) {
  runtime().time().setTimeScale(1.0f);
  if (Bullet) {
    if (Transform* model = Bullet->transform().getChild(0)) model->gameObject().setActive(false);
  }
  if (BloodSplashParticleSystem) BloodSplashParticleSystem->play(true);
  if (anim) anim->setTrigger("IsDie");
  tellLevel(runtime(), "PlayEnemyKilledVoiceOver");
  if (!ignoreLastCall) invoke("Win", kWinDelay);
  gameObject().setActive(true);
}

void LastBulletEffect::Win() {
  if (LevelManager* level = LevelManager::Instance(runtime())) level->LevelClear();
}

void LastBulletEffect::reflect(TypeBuilder<LastBulletEffect>& t) {
  t.field("Bullet", &LastBulletEffect::Bullet)
      .field("_player", &LastBulletEffect::_player)
      .field("BloodSplashParticleSystem", &LastBulletEffect::BloodSplashParticleSystem)
      .method("Win", &LastBulletEffect::Win);
}

}  // namespace bv
