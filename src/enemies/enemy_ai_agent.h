#pragma once
// The hunted creature: walks its patrol points on the navigation mesh; an aggressive one
// (`EnemyAttack`) turns to attacking once the player is within 30 units and then chases,
// runs in and attacks (stopping within 15). Hits lower its health slider; at 0 it dies with
// its particles and death camera and takes one objective off 2 s later. The first hit on the
// level's last objective creature freezes it and hands the kill to the bullet camera instead.
// Hit resolution reaches it through `HuntedCreature`.

#include <vector>

#include "level/links/hunted_creature.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/particle_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "enemies/enemy_steps.h"

namespace bv {

class EnemyAIAgent : public Behaviour, public HuntedCreature {
  BV_COMPONENT(EnemyAIAgent, Behaviour)
 public:
  static constexpr float kAggroDistance = 30.0f;
  static constexpr float kRunInDistance = 20.0f;
  static constexpr float kAttackDistance = 15.0f;
  static constexpr float kRunSpeed = 3.5f;
  // How close an attacking creature comes: its head (2.1 m ahead, 0.9 m round) then overlaps
  // a player standing there.
  static constexpr float kBiteDistance = 2.0f;
  static constexpr float kCloseInSpeed = 2.0f;
  static constexpr float kDefaultDamage = 0.3f;

  // ---- designer settings
  Ref<Transform> targret;
  Ref<ui::Slider> healthSlider;
  Ref<GameObject> bloodPartical;
  bool EnemyAttack = false;
  bool IsRace = false;
  Ref<GameObject> headCollider;
  float damageVal = 0.0f;
  Ref<GameObject> ObjectEnable;
  Ref<render::ParticleSystem> death;
  Ref<ui::Text> distText;
  Ref<GameObject> distImg;
  Ref<GameObject> deathCamPos;
  std::vector<Ref<Transform>> points;
  int destPoint = 0;
  float distancce = 0.0f;

  // ---- run-time state
  Ref<animation::Animator> anim;
  Ref<navigation::NavMeshAgent> navMesh;
  int calculateDist = 0;
  bool IsDead = false;
  bool Attacking = false;

  // HuntedCreature
  void TakeDamage(Vector3 point) override;
  void HeadShotScore() override;
  void BodyShotScore() override;
  [[nodiscard]] bool isAlive() const override { return !IsDead && !handedOver_; }

  void Die();
  void ColliderEnable();
  void ColliderFalse();
  void GotoNextPoint();
  Routine disableAnim();
  Routine waitForDestroy();

  // The health the slider shows, 1 at start.
  [[nodiscard]] float healthValue() const { return health_; }

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<EnemyAIAgent>& t);

 private:
  void chase(Vector3 target);
  void setHealth(float value);

  float health_ = 1.0f;
  bool handedOver_ = false;  // frozen for the bullet camera: further hits change nothing
  enemies::ChaseDestination chase_;
};

}  // namespace bv
