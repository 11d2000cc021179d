#pragma once
// Plain types of the physics layer: handles, settings records, query results and contact
// events. Nothing here depends on the engine behind PhysicsWorld.
//
// Units: metres, kilograms, seconds; forces in newtons. Angles are degrees except angular
// velocity, which is radians per second. Left-handed, +Y up, +Z forward.

#include <cstdint>
#include <functional>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace bv::physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kDefaultFixedDelta = 0.02f;

// Whether `layer` is in `mask`. A layer outside 0..31 counts as layer 0, as it does for
// colliders (and shifting by it would be undefined).
constexpr bool layerInMask(std::uint32_t mask, int layer) {
  return ((mask >> (layer >= 0 && layer < kLayerCount ? layer : 0)) & 1u) != 0;
}

// Generational handle: a destroyed object's handle never refers to a later object.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names an object

  constexpr bool valid() const { return generation != 0; }
  constexpr explicit operator bool() const { return valid(); }
  friend constexpr bool operator==(Handle, Handle) = default;
};

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using ControllerId = Handle<struct ControllerTag>;
using WheelId = Handle<struct WheelTag>;
using Collider2DId = Handle<struct Collider2DTag>;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

enum class ForceMode {
  Force,           // newtons, integrated over the next step: dv = F / m * dt
  Acceleration,    // m/s^2 over the next step, mass ignored: dv = a * dt
  Impulse,         // N*s, at once: dv = J / m
  VelocityChange,  // m/s, at once, mass ignored
};

// Whether a query reports trigger colliders. UseGlobal follows
// PhysicsWorld::queriesHitTriggers(), which is true unless changed.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class ShapeType { Box, Sphere, Capsule };

// Axis of a capsule in its collider's frame.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// Per-axis freezing of a body, in world axes. Values match the ones scene data uses.
enum class Constraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasAny(Constraints set, Constraints bits) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

// Where a character controller's last move touched something.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
  return a = a | b;
}
constexpr bool hasAny(CollisionFlags set, CollisionFlags bits) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

// Geometry of a collider in its own frame. `scale` is the owning object's scale: it scales
// the size and the centre (box exactly; sphere by the largest axis; capsule radius by the
// larger of the two cross axes, height by the capsule's own axis).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule, end to end; below 2 * radius it is a sphere
  CapsuleAxis direction = CapsuleAxis::Y;
  Vector3 scale{1, 1, 1};

  static ShapeDesc box(Vector3 size, Vector3 center = {}) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    s.center = center;
    return s;
  }
  static ShapeDesc sphere(float radius, Vector3 center = {}) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
  }
  static ShapeDesc capsule(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y,
                           Vector3 center = {}) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = axis;
    s.center = center;
    return s;
  }
};

struct ColliderDesc {
  ShapeDesc shape;
  BodyId body;  // none: a static collider
  Pose pose;    // world pose when static, pose in the body's frame when attached
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;           // 0..31
  std::uint64_t user = 0;  // opaque to physics; handed back in hits and events
};

struct BodyDesc {
  Pose pose;
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  Constraints constraints = Constraints::None;
  bool canSleep = true;
  Vector3 velocity;
  Vector3 angularVelocity;  // radians per second
};

struct RaycastHit {
  ColliderId collider;
  BodyId body;  // none for static colliders and character controllers
  std::uint64_t user = 0;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;  // along the ray; for sphere casts, how far the centre travelled
};

enum class ContactKind {
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionStay,
  CollisionExit,
};

// One pair's change in one step. The pair is ordered by collider creation: `a` was created
// before `b`. Handles may already be stale (exit after a destroy); `userA`/`userB` are the
// values the colliders had when the contact was last seen.
struct ContactEvent {
  ContactKind kind = ContactKind::TriggerEnter;
  ColliderId a;
  ColliderId b;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  BodyId bodyA;
  BodyId bodyB;
  // Collisions only (zero for triggers and exits): the deepest contact point, the normal
  // on b's surface pointing towards a, a's velocity relative to b before the step, and the
  // impulse the solver applied over the pair in this step.
  Vector3 point;
  Vector3 normal;
  Vector3 relativeVelocity;
  float impulse = 0.0f;
};

struct ControllerSettings {
  float height = 2.0f;  // end to end
  float radius = 0.5f;
  Vector3 center;            // capsule centre relative to the controller's position
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;  // gap kept to what the capsule touches
  float minMoveDistance = 0.001f;
};

struct ControllerDesc {
  Vector3 position;
  ControllerSettings settings;
  bool enabled = true;
  int layer = 0;
  std::uint64_t user = 0;
};

struct WheelSettings {
  Vector3 position;  // suspension top in the body's frame
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;  // N/m
  float damper = 4500.0f;   // N*s/m
  // Where along the travel the spring is relaxed: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
  float forwardFriction = 1.0f;  // grip coefficients: force limit = value * load
  float sidewaysFriction = 1.0f;
  std::uint32_t layerMask = kAllLayers;  // what the wheel stands on
};

struct WheelDesc {
  BodyId body;
  WheelSettings settings;
};

struct WheelHit {
  ColliderId collider;
  std::uint64_t user = 0;
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;         // suspension force this step, newtons
  float forwardSlip = 0.0f;   // share of the grip limit used along the wheel
  float sidewaysSlip = 0.0f;  // and across it
};

struct Box2DDesc {
  Vector3 position;       // z orders overlapping colliders: smaller z is in front
  float rotation = 0.0f;  // degrees about +Z
  Vector2 size{1, 1};
  Vector2 offset;  // centre in the collider's frame
  Vector2 scale{1, 1};
  bool enabled = true;
  int layer = 0;
  std::uint64_t user = 0;
};

}  // namespace bv::physics

template <class Tag>
struct std::hash<bv::physics::Handle<Tag>> {
  std::size_t operator()(bv::physics::Handle<Tag> h) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{h.generation} << 32) | h.index);
  }
};
