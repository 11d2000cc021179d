/*
 * Runs a guard as a state machine on the physics step. The first switch changes state from the
 * distance to the player, and the second acts on the state just chosen, so a change takes effect
 * within the same step. Patrol and chase share one agent, with chase_ remembering the last chase
 * destination, and nextShot_ paces the shots while attacking. Triggers, collisions and damage
 * messages all end in OnHit, which leads to die when health runs out.
 */
#include "enemies/patrol_1.h"

#include <algorithm>

#include "enemies/enemy_links.h"
#include "enemies/enemy_shot.h"
#include "enemies/floating_health_bar.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace bv {

using enemies::setBool;

void Patrol_1::start() {
  agent = getComponent<navigation::NavMeshAgent>();
  Anim = getComponent<animation::Animator>();
  StartingHealth = health;
  if (navigation::NavMeshAgent* a_ = agent.get()) {
    a_->setAutoBraking(false);
    a_->setSpeed(kPatrolSpeed);
  }
}

void Patrol_1::fixedUpdate() {
  // The bar shows 0.05 less than the true fraction: full health gives 0.95, 3 of 5 gives 0.55, and
  // anything below 0 becomes 0. This stands ahead of the early return, so the bar still empties on
  // death.
  a = std::max(enemies::healthFraction(health, StartingHealth) - 0.05f, 0.0f);
  if (Transform* bar = HEALTHbAR.get()) bar->setLocalScale({a, 0.8f, 1.0f});

  LevelManager* level = LevelManager::Instance(runtime());
  const Transform* player = level ? level->playerBody() : nullptr;
  // A missing or switched-off player freezes the state, and no new patrol point is chosen
  // meanwhile.
  if (isDead || !player || !player->gameObject().activeInHierarchy()) return;
  const Vector3 playerPosition = player->position();
  const float distance = Vector3::distance(transform().position(), playerPosition);
  navigation::NavMeshAgent* walker = agent.get();

  switch (AIState) {
    case State::Idle:
      AIState = State::Run;
      break;
    case State::Run:
      if (distance < StartChaseDistance) {
        AIState = State::Chase;
        if (walker) {
          // The stopping distance doubles as the attack threshold: the Chase case below compares
          // the distance with it.
          walker->setStoppingDistance(AttackRange);
          walker->setSpeed(ChaseSpeed);
        }
      }
      break;
    case State::Chase:
      if (distance > LoseDistance) {
        // Back to 0 so that the patrol walks right up to its points.
        if (walker) walker->setStoppingDistance(0.0f);
        Retrieve();
        AIState = State::Run;
      } else if (walker && distance < walker->stoppingDistance()) {
        AIState = State::Attack;
        setBool(Anim, "Shoot", true);
        setBool(Anim, "IsMove", false);
        // The first shot comes after one interval: the guard raises its gun first.
        nextShot_ = runtime().time().time() + shotInterval;
      }
      break;
    case State::Attack:
      // One unit of slack prevents flicker: with an AttackRange of 10 the guard shoots below 10,
      // holds between 10 and 11, and chases again beyond 11.
      if (distance < AttackRange) {
        setBool(Anim, "IsMove", false);
        setBool(Anim, "IsAttack", true);
        shoot(*player);
      } else if (distance > AttackRange + 1.0f) {
        AIState = State::Chase;
        setBool(Anim, "Shoot", false);
        setBool(Anim, "IsMove", true);
        chaseAnimation();
      }
      break;
    default:
      break;
  }

  switch (AIState) {
    case State::Retrieve:
      Retrieve();
      break;
    case State::Chase:
      if (walker && walker->isActiveAndEnabled()) chase_.follow(*walker, playerPosition);
      chaseAnimation();
      break;
    case State::Run:
      // After losing the player the guard heads for its next point still at chase speed; walking
      // pace returns here, on arrival.
      if (walker && !walker->pathPending() && walker->remainingDistance() < 0.5f) {
        walker->setSpeed(kPatrolSpeed);
        setBool(Anim, "Walk", true);
        setBool(Anim, "Run", false);
        Retrieve();
      }
      break;
    default:
      break;
  }
}

void Patrol_1::chaseAnimation() {
  setBool(Anim, "Walk", false);
  setBool(Anim, "Run", true);
}

void Patrol_1::shoot(const Transform& body) {
  const float now = runtime().time().time();
  if (now < nextShot_) return;
  nextShot_ = now + shotInterval;
  // The turn comes first because the muzzle point lies half a unit along the new forward
  // direction.
  enemies::faceFlat(transform(), body.position());
  RaycastHit hit;
  enemies::shootAtBody(*this, transform().position() + transform().forward() * 0.5f +
                                  Vector3::up() * kGunHeight,
                       body, spread, AttackRange + 5.0f, shotDamage, hit);
}

void Patrol_1::Retrieve() {
  chase_.forget();
  enemies::goToNextPoint(agent.get(), points, destPoint);
}

void Patrol_1::onTriggerEnter(Collider& other) {
  if (!other.compareTag("Hitbox") || health < 0.0f) return;
  // No friendly hits: another enemy's hit volume sits below an object tagged "Enemy".
  const GameObject* owner = other.gameObject().parentObject();
  // A hit volume without a parent object still counts as a hit.
  if (owner && owner->compareTag("Enemy")) return;
  OnHit();
}

void Patrol_1::onCollisionEnter(const Collision& collision) {
  const Collider* other = collision.collider.get();
  if (other && (other->compareTag("Head") || other->compareTag("Leg"))) OnHit();
}

// The amount is ignored: each hit costs 1, so health is a number of hits, and a guard with 3 dies
// on the third.
void Patrol_1::Damage(float) { OnHit(); }

void Patrol_1::OnHit() {
  if (isDead) return;
  enemies::setTrigger(Anim, "OnHit");
  health -= 1.0f;
  if (health <= 0.0f) die();
}

// Setting isDead shuts out further hits. A replacement body, if there is one, takes the guard's
// position and rotation before it is shown; the particle effect is switched on only without one.
void Patrol_1::die() {
  enemies::removeMiniMapMarker(gameObject());
  enemies::releaseAimAssist(gameObject());
  isDead = true;
  if (!AfterDeath && DieParticleEfect) DieParticleEfect->setActive(true);
  setColliderAndAnimator(false);
  if (GameObject* body = AfterDeath.get()) {
    body->transform().setPositionAndRotation(transform().position(), transform().rotation());
    body->setActive(true);
  }
}

// Health goes to 0 first, so that the single OnHit below takes it to -1 and runs die, however much
// was left.
void Patrol_1::CaughtinWeb() {
  if (DieParticleEfect) DieParticleEfect->setActive(false);
  health = 0.0f;
  setColliderAndAnimator(false);
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->setIsStopped(true);
    walker->setEnabled(false);
  }
  OnHit();
  setEnabled(false);
}

void Patrol_1::setColliderAndAnimator(bool enabled) {
  if (animation::Animator* animator = Anim.get()) animator->setEnabled(enabled);
  if (auto* box = getComponent<BoxCollider>()) box->setEnabled(enabled);
}

void Patrol_1::reflect(TypeBuilder<Patrol_1>& t) {
  t.field("points", &Patrol_1::points)
      .field("StartChaseDistance", &Patrol_1::StartChaseDistance)
      .field("LoseDistance", &Patrol_1::LoseDistance)
      .field("AttackRange", &Patrol_1::AttackRange)
      .field("health", &Patrol_1::health)
      .field("ChaseSpeed", &Patrol_1::ChaseSpeed)
      .field("AfterDeath", &Patrol_1::AfterDeath)
      .field("DieParticleEfect", &Patrol_1::DieParticleEfect)
      .field("HEALTHbAR", &Patrol_1::HEALTHbAR)
      .field("AIState", &Patrol_1::AIState)
      .field("destPoint", &Patrol_1::destPoint)
      .field("shotDamage", &Patrol_1::shotDamage)
      .field("shotInterval", &Patrol_1::shotInterval)
      .field("spread", &Patrol_1::spread)
      .method("OnHit", &Patrol_1::OnHit)
      .method("Damage", &Patrol_1::Damage)
      .method("CaughtinWeb", &Patrol_1::CaughtinWeb)
      .method("Retrieve", &Patrol_1::Retrieve);
}

}  // namespace bv
