/*
 * Holds small operations on objects that the level's components share: tag tests, and switches for
 * colliders, rigid bodies, children and sounds that do nothing when their target is absent.
 */
#include "level/level_helpers.h"

#include "audio/sound_manager.h"
#include "level/links/ai_car_driver.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace bv::level {

bool isPlayerOrOwnVehicle(const GameObject& other) {
  if (other.compareTag("Player")) return true;
  // The search through the parents runs only for objects tagged Bike.
  return other.compareTag("Bike") && other.getComponentInParent<AiCarDriver>(true) == nullptr;
}

bool isPlayerOrVehicle(const GameObject& other) {
  return other.compareTag("Player") || other.compareTag("Bike");
}

void setBoxCollider(GameObject& object, bool enabled) {
  // Looks at the object itself; a box collider on a child is left as it is.
  if (auto* box = object.getComponent<BoxCollider>()) box->setEnabled(enabled);
}

void childOn(GameObject& object, int child) {
  if (Transform* t = object.transform().getChild(child)) t->gameObject().setActive(true);
}

void playSource(audio::AudioSource* source) {
  if (!source) return;
  // The source stays enabled after the sound ends.
  source->setEnabled(true);
  source->play();
}

void clickSound(Runtime& runtime) {
  if (auto* sound = sound::SoundManager::Instance(runtime)) sound->PlayClickSound();
}

void setKinematic(GameObject* object, bool kinematic) {
  if (!object) return;
  // Forces do not move a kinematic body, so true takes the object out of the simulation's control
  // and false gives it back.
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(kinematic);
}

}  // namespace bv::level
