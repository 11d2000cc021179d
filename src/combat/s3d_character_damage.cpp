/*
 * Keeps a character's hit points and turns the blow that uses them up into one death. Zero
 * hitPoints doubles as the mark of a dead character, which ApplyDamage tests before anything else.
 * isHeadshot works apart from health, going by the collider's tag.
 */
#include "combat/s3d_character_damage.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

namespace bv {

void S3DCharacterDamage::start() {
  std::vector<CapsuleCollider*> capsules = gameObject().getComponents<CapsuleCollider>();
  // The object's second capsule is taken as the head, so the order of its capsules matters.
  if (capsules.size() >= 2) headCollider = Ref<CapsuleCollider>(capsules[1]);
}

void S3DCharacterDamage::ApplyDamage(float damage, Vector3, Vector3, Transform*, bool, bool,
                                     Rigidbody*, float) {
  if (hitPoints <= 0.0f) return;
  // From 100, a hit of 50 leaves 50; a second 50 would leave 0, which is not above 0, so it kills.
  if (hitPoints - damage > 0.0f) {
    hitPoints -= damage;
    return;
  }
  hitPoints = 0.0f;
  OnDie.invoke(Ref<GameObject>(&gameObject()), &runtime().log());
  if (minimapItem) minimapItem->setActive(false);
  runtime().destroy(&gameObject(), kRemovalDelay);
}

bool S3DCharacterDamage::isHeadshot(const Collider& hitCollider) {
  if (!hitCollider.compareTag("Head")) return false;
  hitHeadShot = true;
  return true;
}

void S3DCharacterDamage::reflect(TypeBuilder<S3DCharacterDamage>& t) {
  t.field("OnDie", &S3DCharacterDamage::OnDie)
      .field("hitHeadShot", &S3DCharacterDamage::hitHeadShot)
      .field("hitPoints", &S3DCharacterDamage::hitPoints)
      .field("minimapItem", &S3DCharacterDamage::minimapItem);
}

}  // namespace bv
