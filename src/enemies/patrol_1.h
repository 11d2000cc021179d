#pragma once
// The patrol guard: walks a loop of points on the navigation mesh, chases the player's body
// when it comes closer than `StartChaseDistance`, attacks within `AttackRange`, gives up beyond
// `LoseDistance`, and dies after `health` hits: hit volumes tagged "Hitbox" entering its
// trigger, collisions with colliders tagged "Head" or "Leg", and the player's bullets,
// grenades and knife (the "Damage" message), each one hit. While attacking it shoots at the
// body every `shotInterval` seconds (`shotDamage`, missing by up to `spread` degrees).

#include <array>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "enemies/enemy_steps.h"
#include "level/links/shot_target.h"

namespace bv {

enum class State { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };

inline std::array<const char*, 7> bvEnumNames(State) {
  return {"Idle", "walk", "Run", "Attack", "Die", "Chase", "Retrieve"};
}

class Patrol_1 : public Behaviour, public ShotTarget {
  BV_COMPONENT(Patrol_1, Behaviour)
 public:
  static constexpr float kPatrolSpeed = 2.5f;
  static constexpr float kGunHeight = 1.4f;

  // ---- designer settings
  std::vector<Ref<Transform>> points;
  float StartChaseDistance = 0.0f;
  float LoseDistance = 0.0f;
  float AttackRange = 0.0f;
  float health = 100.0f;
  float ChaseSpeed = 5.0f;
  Ref<GameObject> AfterDeath;
  Ref<GameObject> DieParticleEfect;
  Ref<Transform> HEALTHbAR;
  State AIState = State::Idle;
  int destPoint = 0;
  float shotDamage = 10.0f;
  float shotInterval = 1.5f;
  float spread = 5.0f;

  // ---- run-time state
  Ref<navigation::NavMeshAgent> agent;
  Ref<animation::Animator> Anim;
  float StartingHealth = 0.0f;
  bool isDead = false;
  float a = 0.0f;

  // The hit marker's and the impact's view of the guard: someone, alive until dead.
  [[nodiscard]] bool isAlive() const override { return !isDead; }

  void OnHit();
  // "Damage" from the player's weapons: one hit, whatever the amount.
  void Damage(float damage);
  void CaughtinWeb();
  void Retrieve();

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

  static void reflect(TypeBuilder<Patrol_1>& t);

 private:
  void chaseAnimation();
  void shoot(const Transform& body);
  void die();
  void setColliderAndAnimator(bool enabled);

  enemies::ChaseDestination chase_;
  float nextShot_ = 0.0f;
};

}  // namespace bv
