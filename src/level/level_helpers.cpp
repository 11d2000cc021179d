/*
 * Answers whether an object belongs to the player or a vehicle, and wraps small switches so that a
 * missing object or component is skipped. The player tests look at tags first, then fall back on
 * vehicleCarryingPlayer, which climbs to the nearest rigid body and searches below it for the
 * player.
 */
#include "level/level_helpers.h"

#include "audio/sound_manager.h"
#include "level/links/ai_car_driver.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace bv::level {

namespace {
// Searches the whole subtree depth first; the tag of the starting transform itself is not tested.
bool holdsPlayer(const Transform& t) {
  for (const Transform* child : t.children()) {
    if (child->gameObject().compareTag("Player") || holdsPlayer(*child)) return true;
  }
  return false;
}
}  // namespace

GameObject* vehicleCarryingPlayer(const GameObject& other) {
  auto* body = other.getComponentInParent<Rigidbody>(true);
  // A body tagged "Player" is the player on foot, not a vehicle carrying one.
  if (!body || body->gameObject().compareTag("Player")) return nullptr;
  return holdsPlayer(body->transform()) ? &body->gameObject() : nullptr;
}

bool isPlayerOrOwnVehicle(const GameObject& other) {
  if (other.compareTag("Player")) return true;
  if (other.getComponentInParent<AiCarDriver>(true) != nullptr) return false;
  return other.compareTag("Bike") || vehicleCarryingPlayer(other) != nullptr;
}

bool isPlayerOrVehicle(const GameObject& other) {
  return other.compareTag("Player") || other.compareTag("Bike") || vehicleCarryingPlayer(other) != nullptr;
}

void setBoxCollider(GameObject& object, bool enabled) {
  if (auto* box = object.getComponent<BoxCollider>()) box->setEnabled(enabled);
}

void childOn(GameObject& object, int child) {
  if (Transform* t = object.transform().getChild(child)) t->gameObject().setActive(true);
}

void playSource(audio::AudioSource* source) {
  if (!source) return;
  source->setEnabled(true);
  source->play();
}

void clickSound(Runtime& runtime) {
  if (auto* sound = sound::SoundManager::Instance(runtime)) sound->PlayClickSound();
}

void setKinematic(GameObject* object, bool kinematic) {
  if (!object) return;
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(kinematic);
}

}  // namespace bv::level
