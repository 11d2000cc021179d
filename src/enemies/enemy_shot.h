#pragma once
// One enemy shot at the player's body: a ray from the gun's height towards the body's chest,
// turned aside by a random spread, that deals its damage to whatever it hits ("Damage" sent
// upwards, so a wall in the way takes it and the player nothing). Gunmen and guards shoot
// this way; their accuracy is the spread.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"

namespace bv::enemies {

// An enemy's shot as the effects draw it: from the muzzle to where the ray ended (what it hit,
// or the end of its range).
struct EnemyShotFired {
  const Component* shooter = nullptr;
  Vector3 from;
  Vector3 to;
  bool hit = false;
};

// The hook for the effects of enemy shots (a tracer, an impact): runtime.service<EnemyShotEvents>().
// Every shot of a gunman or a guard is raised here, hit or miss.
class EnemyShotEvents {
 public:
  using Listener = std::function<void(const EnemyShotFired&)>;
  int addListener(Listener listener);
  void removeListener(int id);
  void raise(const EnemyShotFired& shot) const;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

// Height of the chest above the body's feet (the character controller is 2 m tall).
inline constexpr float kChestHeight = 1.3f;

// The point an enemy aims at on the player's body.
[[nodiscard]] Vector3 chestOf(const Transform& body);

// Fires from `muzzle` at `body`'s chest, missing by up to `spreadDegrees` off the line in any
// direction. Returns whether the ray hit anything; `hit` holds what it hit.
bool shootAtBody(Component& shooter, Vector3 muzzle, const Transform& body, float spreadDegrees,
                 float range, float damage, RaycastHit& hit);

// Turns `self` about the vertical only to face `point` (the body stays upright).
void faceFlat(Transform& self, Vector3 point);

}  // namespace bv::enemies
