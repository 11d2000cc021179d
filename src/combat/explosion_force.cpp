/*
 * Sets off a blast once, in start(): it reports the explosion, shakes the view, then pushes and
 * damages what lies within `radius`. Values from setBlast() must arrive before start() runs, since
 * nothing reads them later. The object outlives the blast by `waitTime`.
 */
#include "combat/explosion_force.h"

#include "combat/incoming_damage.h"
#include "combat/view_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bv {

namespace {
constexpr float kUpwardsModifier = 3.0f;
}

void explosionForce::setBlast(float blastPower, float blastRadius, float blastDamage,
                              bool playerFired) {
  power = blastPower;
  radius = blastRadius;
  damage = blastDamage;
  isPlayerFired = playerFired;
}

void explosionForce::start() {
  transform().setRotation(Quaternion::euler(myrotation));
  playSound();
  runtime().destroy(&gameObject(), waitTime);

  Vector3 centre = transform().position();
  IncomingDamage::report(runtime(), centre);
  shakeViewNear(runtime(), centre);
  // The damage messages can remove objects that are still to be visited, so the colliders are held
  // by Ref and checked again in the loop.
  std::vector<Ref<Collider>> inside;
  for (Collider* c : Physics::of(*this).overlapSphere(centre, radius)) inside.emplace_back(c);
  for (const Ref<Collider>& collider : inside) {
    if (!collider) continue;
    if (Rigidbody* body = collider->attachedRigidbody()) {
      // Runs per collider, so a body with two colliders inside the radius is pushed twice.
      body->addExplosionForce(power, centre, radius, kUpwardsModifier);
    }
    GameObject& object = collider->gameObject();
    object.sendMessageUpwards("Damage", damage);
    object.sendMessageUpwards("HasPlayerFiredGrenade", isPlayerFired);
  }
}

// Entry 0 holds the sound played last, so two explosions in a row sound different.
void explosionForce::playSound() {
  auto* source = getComponent<audio::AudioSource>();
  if (!source || explodeSounds.empty()) return;
  int count = static_cast<int>(explodeSounds.size());
  // Entry 0 is left out when there is a choice: with three sounds, pick is 1 or 2. For A, B, C and
  // pick 2, C is played and the list becomes C, B, A. A single sound is simply repeated.
  int pick = count >= 2 ? runtime().service<kits::RandomSource>().range(1, count) : 0;
  AssetRef<audio::AudioClip> clip = explodeSounds[static_cast<size_t>(pick)];
  explodeSounds[static_cast<size_t>(pick)] = explodeSounds[0];
  explodeSounds[0] = clip;
  source->playOneShot(clip);
}

void explosionForce::reflect(TypeBuilder<explosionForce>& t) {
  t.field("radius", &explosionForce::radius)
      .field("power", &explosionForce::power)
      .field("waitTime", &explosionForce::waitTime)
      .field("damage", &explosionForce::damage)
      .field("explodeSounds", &explosionForce::explodeSounds)
      .field("myrotation", &explosionForce::myrotation)
      .field("isPlayerFired", &explosionForce::isPlayerFired);
}

}  // namespace bv
