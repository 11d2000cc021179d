#include "enemies/enemy_ai.h"

#include <algorithm>

#include "enemies/enemy_health_canves.h"
#include "enemies/enemy_links.h"
#include "enemies/enemy_shot.h"
#include "enemies/floating_health_bar.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/physics/physics.h"

namespace bv {

void EnemyAi::start() {
  starting_HP = hitPoints;
  // The root `PlayerMain` stays where the level put it while its first child walks.
  if (LevelManager* level = LevelManager::Instance(runtime())) target = level->playerBody();
  myTransform = &transform();
  if (auto* marker = getComponentInChildren<muzzel_FlashScript>(true)) {
    muzzleFlash = marker->getComponent<render::MeshRenderer>();
  }
  const enemies::FloatingBar bar = enemies::createFloatingBar(gameObject(), {0, 2.4f, 0});
  healthFillHUD = bar.fill;
  HealthCanves = bar.canves;
  animator = getComponent<animation::Animator>();
  startRoutine(CheckTarget(), "CheckTarget");
}

void EnemyAi::lateUpdate() { enemies::faceMainCamera(HealthCanves); }

// One look for the target a second, for as long as the routine runs (it ends with the object).
Routine EnemyAi::CheckTarget() {
  for (;;) {
    if (Transform* player = target.get()) {
      distance = Vector3::distance(transform().position(), player->position());
      if (distance <= RemainingDistance && !isDie) {
        enemies::faceFlat(transform(), player->position());
        co_await wait(runtime().service<kits::RandomSource>().range(0.0f, std::max(0.0f, reactionTime)));
        setAnimatorBool("Attack", true);
        co_await wait(0.4);
        if (!ishit) HitPlayer(shotDamage);
        showMuzzleFlash(true);
        co_await wait(0.3);
        showMuzzleFlash(false);
      }
    }
    setAnimatorBool("Attack", false);
    co_await wait(1.0);
  }
}

void EnemyAi::HitPlayer(float damage) {
  RaycastHit found;
  if (Transform* body = target.get()) {
    if (enemies::shootAtBody(*this, muzzlePosition(), *body, spread, rayLength, damage, found)) {
      hit = found;
    }
  }
  ishit = true;
  startRoutine(DelayPlayerDamage(), "DelayPlayerDamage");
}

Routine EnemyAi::DelayPlayerDamage() {
  co_await wait(kLockOutSeconds);
  ishit = false;
}

void EnemyAi::Damage(float damage) {
  if (isDie) return;
  hitPoints -= damage;
  if (ui::Image* fill = healthFillHUD.get()) {
    fill->setFillAmount(enemies::healthFraction(hitPoints, starting_HP));
  }
  if (hitPoints > 0.0f) return;
  if (HealthCanves) HealthCanves->setActive(false);
  if (auto* source = getComponent<audio::AudioSource>()) {
    source->setClip(die);
    source->play();
  }
  setAnimatorBool("Die", true);
  setAnimatorBool("Attack", false);
  isDie = true;
  enemies::releaseAimAssist(gameObject());
  startRoutine(LevelCheck(), "LevelCheck");
}

Routine EnemyAi::LevelCheck() {
  co_await wait(2.0);
  if (LevelsScript* mission = LevelsScript::Instance(runtime())) mission->EnemyKilled();
  enemies::removeMiniMapMarker(gameObject());
  runtime().destroy(&gameObject());
}

// The shot leaves from the gun (its muzzle flash), not from the feet.
Vector3 EnemyAi::muzzlePosition() const {
  if (const render::MeshRenderer* flash = muzzleFlash.get()) return flash->transform().position();
  return transform().position() + Vector3::up() * kGunHeight;
}

void EnemyAi::showMuzzleFlash(bool on) {
  if (render::MeshRenderer* flash = muzzleFlash.get()) flash->setEnabled(on);
}

void EnemyAi::setAnimatorBool(const char* name, bool value) {
  if (animation::Animator* a = animator.get()) a->setBool(name, value);
}

void EnemyAi::reflect(TypeBuilder<EnemyAi>& t) {
  t.field("RemainingDistance", &EnemyAi::RemainingDistance)
      .field("hitPoints", &EnemyAi::hitPoints)
      .field("rayLength", &EnemyAi::rayLength)
      .field("die", &EnemyAi::die)
      .field("shotDamage", &EnemyAi::shotDamage)
      .field("spread", &EnemyAi::spread)
      .field("reactionTime", &EnemyAi::reactionTime)
      .method("Damage", &EnemyAi::Damage)
      .method("HitPlayer", &EnemyAi::HitPlayer)
      .method("CheckTarget", &EnemyAi::CheckTarget)
      .method("DelayPlayerDamage", &EnemyAi::DelayPlayerDamage)
      .method("LevelCheck", &EnemyAi::LevelCheck);
}

}  // namespace bv
