#pragma once
// What contact callbacks and ray queries hand to game code. Every reference is a checked
// Ref: a hit or a collision kept in a field reads as empty once its collider is destroyed.

#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace bv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

using physics::CollisionFlags;
using physics::Constraints;
using physics::ForceMode;
using physics::QueryTriggerInteraction;
using physics::layerInMask;

// Layer masks: every layer, and every layer but "Ignore Raycast" (2).
inline constexpr std::uint32_t kAllLayers = physics::kAllLayers;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider towards this one
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// One side's view of a collision: `collider` and `rigidbody` are the other side's.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vector3 relativeVelocity;            // the other's velocity minus this one's, before the step
  Vector3 impulse;                     // applied by the solver in the step, towards this side
  std::vector<ContactPoint> contacts;  // the deepest point; empty for exits

  // The other side's object; throws MissingReference once it is destroyed.
  GameObject& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit {
  Ref<Collider> collider;  // empty when nothing was hit
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;

  // Null when nothing was hit (or it has been destroyed since).
  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace bv
