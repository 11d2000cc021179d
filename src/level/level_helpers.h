#pragma once
// Small steps the level's components share: switching an optional object, reading and
// raising settings keys, finding a component by one of the interfaces in links/.

#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/stored_counters.h"

namespace bv::level {

// Switches the object on or off when it is set; an unset reference is skipped.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

// The interface click, when the scene has a sound manager.
void clickSound(Runtime& runtime);

inline bool isActive(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

inline storage::Settings& settings(Runtime& runtime) { return runtime.service<storage::Settings>(); }

// Adds `amount` to an integer key (absent: `absent`), kept in the key's range.
inline void addToKey(Runtime& runtime, std::string_view key, int amount, int absent = 0) {
  progress::addToCounter(runtime, key, amount, absent);
}

// The first component in the loaded scenes, inactive ones included, that implements the
// interface I (the runtime's component index answers for interfaces too).
template <class I>
I* findInterface(Runtime& runtime) {
  return runtime.findObjectOfType<I>(true);
}

// The interface I on the object or below it.
template <class I>
I* interfaceOn(GameObject& object) {
  if (I* found = object.getComponent<I>()) return found;
  return object.getComponentInChildren<I>(true);
}

}  // namespace bv::level

namespace bv {
class AiCarDriver;
namespace audio {
class AudioSource;
}
}

namespace bv::level {

// The player on foot ("Player"), or the player's vehicle: tagged "Bike", or any vehicle with
// the player riding in it (a city car, a truck), as long as no AI driver is in its parents
// (vehicles the AI drives are tagged "Bike" too).
bool isPlayerOrOwnVehicle(const GameObject& other);

// Tagged "Player" or "Bike", whoever drives, or a vehicle with the player in it.
bool isPlayerOrVehicle(const GameObject& other);

// The object with the rigid body of `other` (on it or its parents) when the player's body
// rides below it, hidden; otherwise null.
GameObject* vehicleCarryingPlayer(const GameObject& other);

// Makes the rigid body on the object kinematic or not; skipped when it has none.
void setKinematic(GameObject* object, bool kinematic);

// Enables or disables the object's box collider; skipped when it has none.
void setBoxCollider(GameObject& object, bool enabled);

// Switches on child number `child` of the object, when there is one.
void childOn(GameObject& object, int child);

// Plays the source from the start, enabling it first; skipped when unset.
void playSource(audio::AudioSource* source);

}  // namespace bv::level
