/*
 * Flies a bullet model to a recorded hit point and carries out the hit once. SetAttributes()
 * stores the hit record and the damage data, after which fixedUpdate() moves the bullet and
 * update() keeps the camera on it. A trigger touch, a collision or the bullet's removal can lead
 * to targetHit(), which hides the model, damages the character that `targetEnemy` belongs to and
 * disables the struck capsules. The flags `isDestroyMe` and `isTargetHit`, set together there,
 * keep these paths from dealing the hit twice. Damage goes to the object of the hit record; the
 * touched collider in `target` decides whether and when.
 */
#include "combat/bullet.h"

#include "audio/sound_manager.h"
#include "combat/s3d_character_damage.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tweener.h"

namespace bv {

namespace {
void show(const Ref<GameObject>& part, bool shown) {
  if (part) part->setActive(shown);
}

void takeOutOfPlay(GameObject* part) {
  if (!part) return;
  part->setLayer(0);
  if (auto* capsule = part->getComponent<CapsuleCollider>()) capsule->setEnabled(false);
}

// Null for a null start, as when a struck head has no parent.
CapsuleCollider* capsuleAtOrAbove(Transform* from) {
  return from ? from->gameObject().getComponentInParent<CapsuleCollider>(true) : nullptr;
}
}  // namespace

Event& Bullet::OnTimeScaleNormal(Runtime& runtime) {
  return runtime.service<BulletEvents>().OnTimeScaleNormal;
}

void Bullet::start() {
  invoke("PlaySlowMoSound", kSlowMoSoundDelay);
  bool rich = runtime().service<device::Device>().systemMemoryMb() >= kRichEffectsMemoryMb;
  // With less than 3072 MB of memory no trail copies are made, and the glass is switched off
  // below.
  if (rich && trail && Dummy) {
    for (int i = 0; i < kTrailCopies; ++i) {
      // The copies hang under `Dummy`, so targetHit() hides the whole trail by switching off that
      // one object.
      GameObject& copy = runtime().instantiate(*trail, Dummy.get());
      copy.transform().setLocalPosition({0.0f, 0.0f, 0.005f});
      copy.transform().setLocalRotation(Quaternion::identity());
      copy.setName(std::to_string(i));
      Temp.emplace_back(&copy);
    }
  }
  show(glassObject, rich);
  invoke("ShowBulletMesh", kMeshDelay);
}

void Bullet::PlaySlowMoSound() { sound::SoundManager::PlayFX(runtime(), sound::FX::SlowMo); }
void Bullet::ShowBulletMesh() { show(bulletMesh, true); }

void Bullet::update() {
  if (cam) cam->transform().setPositionAndRotation(transform().position(), transform().rotation());
}

// Without a hit record (the bullet-camera rig flies its bullet by a tween) there is no point to
// fly to: the bullet stays where it is put.
void Bullet::fixedUpdate() {
  Transform& self = transform();
  if (!hit.collider) return;
  // At 40 units per second a step of 0.02 s covers 0.8 units; moveTowards() ends at the hit point
  // instead of passing it.
  self.setPosition(Vector3::moveTowards(self.position(), hit.point, kSpeed * runtime().time().deltaTime()));
  if (isDestroyMe) return;
  // This looks at the hit point mirrored through the bullet, so the model's forward axis points
  // back along the flight: at z = 2 with the hit at z = 10 it looks at z = -6.
  self.lookAt(self.position() * 2.0f - hit.point);
  if (startBulletMovement) show(bulletTailObject, true);
}

void Bullet::SetAttributes(const RaycastHit& hitRecord, float damage, Vector3 direction,
                           Vector3 from, Transform* shooter, bool byPlayer, bool explosion) {
  hit = hitRecord;
  damageAmt = damage;
  directionArg = direction;
  playerPos = from;
  myTransform = Ref<Transform>(shooter);
  isPlayer = byPlayer;
  isExplosion = explosion;
  targetEnemy = Ref<GameObject>(hit.gameObject());
  // A record without an object gives no tween here and no damage in targetHit().
  if (!targetEnemy) return;
  Vector3 offset = targetEnemy->transform().position() - transform().position();
  float d = offset.magnitude();
  // The tween covers 1/11 of the way to the target's origin: for d = 11 its length is 11 - 10 = 1.
  Vector3 to = transform().position() + offset.normalized() * (d - d / 1.1f);
  runtime().service<tween::Tweener>().moveTo(transform(), to, 3.0f, tween::Ease::Linear);
}

void Bullet::SetTimeScale(float t) {
  Time& time = runtime().time();
  time.setTimeScale(t);
  // Reading the value back shows whether the clock took it as given; if not, the log tells which
  // scale is in force.
  if (time.timeScale() != t) {
    logWarning("Bullet.SetTimeScale: " + std::to_string(t) + " is outside 0.." +
               std::to_string(static_cast<int>(Time::kMaxTimeScale)) + "; the time scale is " +
               std::to_string(time.timeScale()));
  }
}

void Bullet::DropBulletPart(int no) { show(no != 0 ? middlePart_Particle : endPart_Particle, true); }

void Bullet::OnAnimationCompleteEvent(int state) {
  if (state == 1) startBulletMovement = true;
}

void Bullet::onTriggerEnter(Collider& other) {
  target = Ref<Collider>(&other);
  // The hit waits in a routine, so a collision may deal with it first; afterTrigger() checks for
  // that.
  startRoutine(afterTrigger(), "afterTrigger");
}

Routine Bullet::afterTrigger() {
  co_await wait(kTimeScaleNormalDelay);
  OnTimeScaleNormal(runtime()).invoke({}, &runtime().log());
  // Both conditions can change during the wait: a collision may have set `isDestroyMe`, and the
  // collider may be gone or replaced by one touched later.
  if (!isDestroyMe && target && (target->compareTag("Flesh") || target->compareTag("Head"))) {
    targetHit();
  }
}

void Bullet::onCollisionEnter(const Collision& collision) {
  target = collision.collider;
  if (isDestroyMe) return;
  // Flesh is dealt with at once and the object stays for its blood and camera. For another
  // collider, one tagged "Head" included, the object is destroyed and onDestroy() deals the hit.
  if (target && target->compareTag("Flesh")) return targetHit();
  runtime().destroy(&gameObject());
}

void Bullet::onDestroy() {
  // Finishes a hit that was touched but not yet dealt with, for instance when the bullet is
  // removed during the wait in afterTrigger(). A bullet that touched nothing skips this.
  if (!isTargetHit && target) targetHit();
  OnBulletDestroy_Event.invoke({}, &runtime().log());
}

void Bullet::targetHit() {
  if (Dummy) Dummy->gameObject().setActive(false);
  show(BloodSplatter, true);
  // Set before the damage is dealt, so whatever the damage sets off already finds this hit marked
  // as done.
  isTargetHit = isDestroyMe = true;
  if (auto* body = getComponent<Rigidbody>()) body->setKinematic(true);
  show(bulletCylinder, false);
  show(bulletMesh, false);
  show(bulletTailObject, false);

  if (targetEnemy) {
    GameObject* head = nullptr;
    GameObject* body = nullptr;
    if (auto* character = targetEnemy->getComponentInParent<S3DCharacterDamage>(true)) {
      // Leaves `head` and `body` null where no capsule is found; takeOutOfPlay() accepts that. The
      // capsules are disabled after the damage, so they are still in play while the character
      // reacts.
      damageCharacter(*character, head, body);
    }
    bool headShot = targetEnemy->compareTag("Head");
    sound::SoundManager::PlayFX(runtime(), headShot ? sound::FX::HeadShot : sound::FX::BodyShot);
    takeOutOfPlay(head);
    takeOutOfPlay(body);
    OnBulletCollision_Event.invoke({}, &runtime().log());
  }

  if (auto* look = getComponent<render::MeshRenderer>()) look->setEnabled(false);
  if (Transform* real = transform().find("RealCamera")) real->setPosition(transform().position());
  if (cam) cam->transform().setPositionAndRotation(transform().position(), transform().rotation());

  renderers.clear();
  for (render::MeshRenderer* part : gameObject().getComponentsInChildren<render::MeshRenderer>(true)) {
    renderers.emplace_back(part);
    // Removes the part's whole object, not just its renderer, after 3 s.
    runtime().destroy(&part->gameObject(), kRendererRemovalDelay);
  }
}

void Bullet::damageCharacter(S3DCharacterDamage& character, GameObject*& head, GameObject*& body) {
  Transform& struck = targetEnemy->transform();
  if (targetEnemy->compareTag("Head")) {
    // Has to be set before ApplyDamage() below, so that the character can tell a head shot while
    // it takes the damage.
    character.hitHeadShot = true;
    head = targetEnemy.get();
    // The search starts at the parent, because starting at the head itself would find the head's
    // own capsule.
    CapsuleCollider* above = capsuleAtOrAbove(struck.parent());
    body = above ? &above->gameObject() : nullptr;
  } else {
    // For a body hit the head is looked for under the first child; a body without children has no
    // head to take out of play.
    Transform* first = struck.getChild(0);
    auto* below = first ? first->gameObject().getComponentInChildren<CapsuleCollider>(true) : nullptr;
    head = below ? &below->gameObject() : nullptr;
    body = targetEnemy.get();
  }
  character.ApplyDamage(damageAmt, directionArg, playerPos, myTransform.get(), isPlayer, isExplosion,
                        hit.rigidbody(), 0.0f);
}

void Bullet::reflect(TypeBuilder<Bullet>& t) {
  // start() schedules PlaySlowMoSound and ShowBulletMesh by name, so those strings must stay the
  // same in both places.
  t.field("cam", &Bullet::cam)
      .field("targetEnemy", &Bullet::targetEnemy)
      .field("bulletMesh", &Bullet::bulletMesh)
      .field("bulletCylinder", &Bullet::bulletCylinder)
      .field("bulletTailObject", &Bullet::bulletTailObject)
      .field("endPart_Particle", &Bullet::endPart_Particle)
      .field("middlePart_Particle", &Bullet::middlePart_Particle)
      .field("Dummy", &Bullet::Dummy)
      .field("BloodSplatter", &Bullet::BloodSplatter)
      .field("glassObject", &Bullet::glassObject)
      .field("trail", &Bullet::trail)
      .field("OnBulletCollision_Event", &Bullet::OnBulletCollision_Event)
      .field("OnBulletDestroy_Event", &Bullet::OnBulletDestroy_Event)
      .field("damageAmt", &Bullet::damageAmt)
      .field("isPlayer", &Bullet::isPlayer)
      .field("isExplosion", &Bullet::isExplosion)
      .method("SetTimeScale", &Bullet::SetTimeScale)
      .method("DropBulletPart", &Bullet::DropBulletPart)
      .method("OnAnimationCompleteEvent", &Bullet::OnAnimationCompleteEvent)
      .method("PlaySlowMoSound", &Bullet::PlaySlowMoSound)
      .method("ShowBulletMesh", &Bullet::ShowBulletMesh);
}

}  // namespace bv
