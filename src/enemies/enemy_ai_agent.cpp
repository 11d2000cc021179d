/*
 * Drives a creature that patrols until it starts attacking and then follows its target. Patrol and
 * chase steer the same agent, so choosing a patrol point also drops the chase's remembered
 * destination. Hits enter through TakeDamage, which either hands the creature to the level's
 * bullet effect or passes on to Die, where health drops and, once it is used up, a timed routine
 * finishes the removal. IsDead blocks a second death, handedOver_ a second handover.
 */
#include "enemies/enemy_ai_agent.h"

#include <string>

#include "enemies/enemy_links.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/quaternion.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"

namespace bv {

using enemies::setBool;

void EnemyAIAgent::start() {
  Attacking = false;
  setHealth(1.0f);
  anim = getComponent<animation::Animator>();
  navMesh = getComponent<navigation::NavMeshAgent>();
  // A creature placed from its prefab chases the level's player (the walking body) unless the
  // scene says otherwise.
  if (!targret) {
    if (LevelManager* level = LevelManager::Instance(runtime())) targret = level->playerBody();
  }
}

void EnemyAIAgent::update() {
  if (EnemyAttack && !Attacking && distancce <= kAggroDistance) Attacking = true;
  if (IsDead) return;

  const Transform* target = targret.get();
  // Without a target nothing below runs, so the creature does not move on along its patrol either.
  if (!target) return;
  const float distance = Vector3::distance(transform().position(), target->position());
  distancce = distance;
  calculateDist = static_cast<int>(distance);
  if (ui::Text* text = distText.get()) text->text = std::to_string(calculateDist);

  navigation::NavMeshAgent* agent = navMesh.get();
  if (Attacking) {
    // Between 15 and 20 units neither branch matches, so speed and animation stay as they were. A
    // player hovering around 17 units therefore cannot make the creature flicker between running
    // and attacking.
    if (EnemyAttack && distance > kRunInDistance) {
      setBool(anim, "IsAttack", false);
      setBool(anim, "IsMove", true);
      if (agent) agent->setSpeed(kRunSpeed);
    } else if (EnemyAttack && distance < kAttackDistance) {
      // Attacking, the creature creeps in until its jaws reach the player (stopping for good
      // 15 m away, it would bite the air), then turns on the spot. A player who walks away
      // keeps ahead of it.
      if (agent) {
        agent->setStoppingDistance(kBiteDistance);
        agent->setSpeed(kCloseInSpeed);
      }
      setBool(anim, "IsMove", false);
      setBool(anim, "IsAttack", true);
    }
    if (IsRace) {
      chase(target->position());
      if (distance > kRunInDistance) {
        setBool(anim, "IsAttack", false);
        setBool(anim, "IsMove", true);
      } else {
        setBool(anim, "IsMove", false);
        EnemyAttack = false;  // a racing creature gives up once within 20 units
      }
    }
    if (EnemyAttack) chase(target->position());
    return;
  }

  LevelManager* level = LevelManager::Instance(runtime());
  const bool lastBullet = level && level->lastbullet;
  // pathPending is asked before the distance, because the remaining distance is no guide until the
  // new path is ready. While lastbullet is set no new point is chosen.
  if (agent && !agent->pathPending() && agent->remainingDistance() < 0.5f && !lastBullet) {
    GotoNextPoint();
    setBool(anim, "IsMove", true);
  }
}

void EnemyAIAgent::chase(Vector3 target) {
  if (navigation::NavMeshAgent* agent = navMesh.get(); agent && agent->isActiveAndEnabled()) {
    chase_.follow(*agent, target);
  }
  // Dropping the height difference keeps the creature upright. A target straight above or below
  // leaves no heading, hence the early return.
  Vector3 flat = target - transform().position();
  flat.y = 0.0f;
  if (flat.sqrMagnitude() < 1e-8f) return;
  // The turn scales with frame time: a 0.01 s frame covers half of the remaining angle, a 0.02 s
  // frame all of it.
  const float factor = runtime().time().deltaTime() * 50.0f;
  transform().setRotation(
      Quaternion::slerp(transform().rotation(), Quaternion::lookRotation(flat), factor));
}

// The chase is forgotten first: otherwise a later chase to within 0.5 units of its old destination
// would count as already set, and the agent would keep walking to the patrol point.
void EnemyAIAgent::GotoNextPoint() {
  chase_.forget();
  enemies::goToNextPoint(navMesh.get(), points, destPoint);
}

// Each call opens the capsule for 2 seconds, then the delayed ColliderFalse shuts it. A dead
// creature cannot open it again.
void EnemyAIAgent::ColliderEnable() {
  if (!headCollider || IsDead) return;
  if (auto* capsule = headCollider->getComponent<CapsuleCollider>()) {
    capsule->setEnabled(true);
    invoke("ColliderFalse", 2.0f);
  }
}

// Has no IsDead test, since Die calls it after setting that flag.
void EnemyAIAgent::ColliderFalse() {
  if (!headCollider) return;
  if (auto* capsule = headCollider->getComponent<CapsuleCollider>()) capsule->setEnabled(false);
}

void EnemyAIAgent::TakeDamage(Vector3 point) {
  if (IsDead || handedOver_ || health_ < 0.0f) return;
  LevelManager* level = LevelManager::Instance(runtime());
  // With one objective left the hit does not go through Die: the level takes over with the hit
  // point and the animator, and Objectives is not lowered here.
  if (level && level->Objectives == 1) {
    handedOver_ = true;
    ColliderFalse();
    enemies::releaseAimAssist(gameObject());
    level->lastbullet = true;
    if (navigation::NavMeshAgent* agent = navMesh.get()) agent->setIsStopped(true);
    if (distImg) distImg->setActive(false);
    if (ui::Slider* slider = healthSlider.get()) slider->gameObject().setActive(false);
    setHealth(0.0f);
    setBool(anim, "IsMove", false);
    level->SwitchToLastBulletEffect(point, anim.get());
    return;
  }
  Die();
}

// One call is one hit, not always a death. With damageVal at 0 the default 0.3 applies, so health
// runs 1, 0.7, 0.4, 0.1, -0.2 and the fourth call kills. handedOver_ is not tested, so with that
// default a call after the handover still kills, taking health from 0 to -0.3.
void EnemyAIAgent::Die() {
  if (IsDead) return;
  if (health_ >= 0.0f) setHealth(health_ - (damageVal == 0.0f ? kDefaultDamage : damageVal));
  if (health_ > 0.0f) {
    setBool(anim, "IsHit", true);
    startRoutine(disableAnim(), "disableAnim");
    return;
  }
  Runtime& rt = runtime();
  if (LevelsScript* mission = LevelsScript::Instance(rt)) mission->currentMissionObjectives -= 1;
  // Set before the remaining steps, so that a further hit is ignored and update stops steering the
  // body.
  IsDead = true;
  enemies::releaseAimAssist(gameObject());
  // Dead jaws catch nobody: a player walking past the body would otherwise be caught by it.
  ColliderFalse();
  if (auto* body = getComponent<Rigidbody>()) body->setKinematic(false);
  if (ui::Slider* slider = healthSlider.get()) slider->gameObject().setActive(false);
  enemies::setTrigger(anim, "IsDie");
  if (navigation::NavMeshAgent* agent = navMesh.get()) agent->setEnabled(false);
  gameObject().setTag("Untagged");
  if (distImg) distImg->setActive(false);
  if (LevelManager* level = LevelManager::Instance(rt)) level->PlayEnemyKilledVoiceOver();
  enemies::setScopeZoomOut(rt, true);
  startRoutine(waitForDestroy(), "waitForDestroy");
}

Routine EnemyAIAgent::disableAnim() {
  co_await waitRealtime(1.0);
  if (bloodPartical) bloodPartical->setActive(false);
  setBool(anim, "IsHit", false);
}

// Effects and camera start at once; after 2 real seconds the objective is counted, at 2.5 the
// scope and camera are released, and the object is destroyed with a further delay of 1 second.
Routine EnemyAIAgent::waitForDestroy() {
  Runtime& rt = runtime();
  if (render::ParticleSystem* effect = death.get()) effect->play();
  LevelManager* level = LevelManager::Instance(rt);
  if (level && level->enemyDeathCam) {
    if (deathCamPos) {
      level->enemyDeathCam->transform().setPositionAndRotation(
          deathCamPos->transform().position(), deathCamPos->transform().rotation());
    }
    level->enemyDeathCam->setActive(true);
  }
  if (bloodPartical) bloodPartical->setActive(true);
  co_await waitRealtime(2.0);

  enemies::removeMiniMapMarker(gameObject());
  if (ObjectEnable) ObjectEnable->setActive(true);
  // Looked up again after each wait, as the level controller may have gone meanwhile. Objectives
  // drops before OnLevelCheck, so the check sees the new count.
  level = LevelManager::Instance(rt);
  if (level) {
    level->Objectives -= 1;
    level->OnLevelCheck();
  }
  co_await waitRealtime(0.5);

  enemies::setScopeZoomOut(rt, false);
  level = LevelManager::Instance(rt);
  if (level && level->enemyDeathCam) level->enemyDeathCam->setActive(false);
  rt.destroy(&gameObject(), 1.0f);
}

void EnemyAIAgent::HeadShotScore() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->OnEnemyDeathHeadShot(true, 500, transform().position() + Vector3::up() * 10.0f);
  }
}

void EnemyAIAgent::BodyShotScore() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->OnEnemyDeathBodyShot(true, 300, transform().position() + Vector3::up() * 10.0f);
  }
}

void EnemyAIAgent::setHealth(float value) {
  health_ = value;
  if (ui::Slider* slider = healthSlider.get()) slider->setValue(value);
}

// The strings are lookup names: ColliderEnable asks for "ColliderFalse" by its string, so the two
// spellings must stay the same.
void EnemyAIAgent::reflect(TypeBuilder<EnemyAIAgent>& t) {
  t.field("targret", &EnemyAIAgent::targret)
      .field("healthSlider", &EnemyAIAgent::healthSlider)
      .field("bloodPartical", &EnemyAIAgent::bloodPartical)
      .field("EnemyAttack", &EnemyAIAgent::EnemyAttack)
      .field("IsRace", &EnemyAIAgent::IsRace)
      .field("headCollider", &EnemyAIAgent::headCollider)
      .field("damageVal", &EnemyAIAgent::damageVal)
      .field("ObjectEnable", &EnemyAIAgent::ObjectEnable)
      .field("death", &EnemyAIAgent::death)
      .field("distText", &EnemyAIAgent::distText)
      .field("distImg", &EnemyAIAgent::distImg)
      .field("deathCamPos", &EnemyAIAgent::deathCamPos)
      .field("points", &EnemyAIAgent::points)
      .field("destPoint", &EnemyAIAgent::destPoint)
      .field("distancce", &EnemyAIAgent::distancce)
      .method("Die", &EnemyAIAgent::Die)
      .method("HeadShotScore", &EnemyAIAgent::HeadShotScore)
      .method("BodyShotScore", &EnemyAIAgent::BodyShotScore)
      .method("ColliderEnable", &EnemyAIAgent::ColliderEnable)
      .method("ColliderFalse", &EnemyAIAgent::ColliderFalse)
      .method("GotoNextPoint", &EnemyAIAgent::GotoNextPoint)
      .method("disableAnim", &EnemyAIAgent::disableAnim)
      .method("waitForDestroy", &EnemyAIAgent::waitForDestroy);
}

}  // namespace bv
