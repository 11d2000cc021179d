#pragma once
// The health of a character the bullet camera's bullet can hit: damage that leaves it above 0 is
// subtracted; the hit that does not kills it, raises `OnDie` with its object, hides its mini-map
// marker and removes the character 5 seconds later. Further damage is ignored.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/capsule_collider.h"

namespace bv {

class Rigidbody;

class S3DCharacterDamage : public Behaviour {
  BV_COMPONENT(S3DCharacterDamage, Behaviour)
 public:
  static constexpr float kRemovalDelay = 5.0f;

  Event OnDie;
  bool hitHeadShot = false;
  float hitPoints = 100.0f;
  Ref<GameObject> minimapItem;

  Ref<CapsuleCollider> headCollider;

  void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion, Rigidbody* hitBody, float bodyForce);
  bool isHeadshot(const Collider& hitCollider);

  void start() override;

  static void reflect(TypeBuilder<S3DCharacterDamage>& t);
};

}  // namespace bv
