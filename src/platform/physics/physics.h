#pragma once
// Physics: the runtime's physics scene and the queries game code makes of it. Reached
// through Physics::of(component) or runtime.service<Physics>() (created on first use).
//
// Each fixed step, after the behaviours' fixedUpdate:
//   1. transforms to the world: moved bodies (kinematic ones travel, dynamic ones teleport),
//      collider poses, scales and layers, controllers, wheels;
//   2. one world step of the fixed delta;
//   3. dynamic bodies that moved write their pose to their transforms;
//   4. contact callbacks, in the world's event order (docs/physics.md): each event goes to
//      every behaviour (enabled or not) of the collider's object and, when the collider
//      sits below its body, of the body's object, on both sides, skipping inactive objects
//      and sides whose collider has been destroyed. Callbacks may change or destroy
//      anything; what they destroy receives no further callbacks of this step.
// Queries read the world as of the last fixed step, or the last syncTransforms().
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_2d.h"

namespace bv {

class CharacterController;
class Collider;
class Component;
class Rigidbody;
class Runtime;
class WheelCollider;

class Physics final : public Subsystem {
 public:
  explicit Physics(Runtime& runtime);
  ~Physics() override;

  // Rigid bodies simulated at once. A stack of overlapping bodies costs a pair per two of
  // them: 512 cost about 30 ms a frame, 2000 ten times that. Bodies beyond the limit are not
  // simulated (their objects stay where they are), with one warning.
  static constexpr std::size_t kMaxBodies = 512;

  static Physics& of(const Component& component);

  void fixedStep(float fixedDelta) override;
  // Pushes every transform change to the world now, so queries see it.
  void syncTransforms();

  Vector3 gravity() const { return world_.gravity(); }
  void setGravity(Vector3 gravity) { world_.setGravity(gravity); }
  bool queriesHitTriggers() const { return world_.queriesHitTriggers(); }
  void setQueriesHitTriggers(bool hit) { world_.setQueriesHitTriggers(hit); }
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true) {
    world_.setLayerCollision(layerA, layerB, !ignore);
  }
  bool getIgnoreLayerCollision(int layerA, int layerB) const {
    return !world_.layersCollide(layerA, layerB);
  }
  // The project's layer collision matrix (see PhysicsWorld::setLayerCollisionMatrix).
  void setLayerCollisionMatrix(const std::array<std::uint32_t, physics::kLayerCount>& rows) {
    world_.setLayerCollisionMatrix(rows);
  }

  // Queries. Rays that start inside a collider (or on its surface) do not report it;
  // disabled colliders are never hit. `hit` is written only on a hit.
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = mathf::kInfinity,
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance = mathf::kInfinity,
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Nearest first.
  std::vector<RaycastHit> raycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = mathf::kInfinity,
      std::uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool linecast(Vector3 start, Vector3 end, std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders the sphere overlaps where it starts are not reported.
  bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance = mathf::kInfinity,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // In collider creation order.
  std::vector<Collider*> overlapSphere(
      Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The 2D box at a point (a ray of zero length there): front-most first.
  RaycastHit2D overlapPoint2D(Vector2 point, std::uint32_t layerMask = kDefaultRaycastLayers);

  physics::PhysicsWorld& world() { return world_; }
  // The component behind a world collider; null for one that is gone.
  Collider* colliderOf(physics::ColliderId id) const;

  // Component hooks.
  void add(Collider& collider);
  void setEnabled(Collider& collider, bool enabled);
  void remove(Collider& collider);
  void shapeChanged(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(BoxCollider2D& box);
  void remove(BoxCollider2D& box);
  void wheelChanged(WheelCollider& wheel);
  // The controller's move(), with the transform synced before and after.
  CollisionFlags move(CharacterController& controller, Vector3 motion);
  void controllerChanged(CharacterController& controller);

 private:
  template <class T>
  struct Slots {
    std::vector<Ref<T>> items;
    std::vector<std::uint32_t> free;
    std::uint32_t insert(T& item);
    void erase(std::uint32_t slot);
    T* at(std::uint64_t user) const;
  };

  static WheelCollider* asWheel(Collider* collider);
  static CharacterController* asController(Collider* collider);
  void createShape(Collider& collider);
  void createController(CharacterController& controller);
  void createWheel(WheelCollider& wheel);
  void attach(Collider& collider);
  void reattachBelow(Rigidbody& body);
  Rigidbody* bodyFor(const Collider& collider) const;
  void syncCollider(Collider& collider);
  void syncHeard(Collider& collider);
  void syncWheel(WheelCollider& wheel);
  void syncBody(Rigidbody& body);
  void sync2D();
  void writeBack();
  void dispatch();
  RaycastHit toHit(const physics::RaycastHit& hit) const;

  Runtime& runtime_;
  physics::PhysicsWorld world_;
  Slots<Collider>
      colliders_;  // shapes, controllers and wheels; a collider's user value is its slot
  Slots<Rigidbody> bodies_;
  bool bodyLimitWarned_ = false;
  Slots<BoxCollider2D> boxes2D_;
  // The step's events, copied before any callback runs; kept to spare an allocation a step.
  std::vector<physics::ContactEvent> dispatching_;
  std::vector<Ref<Behaviour>> receivers_;
};

template <class T>
inline std::uint32_t Physics::Slots<T>::insert(T& item) {
  if (!free.empty()) {
    std::uint32_t slot = free.back();
    free.pop_back();
    items[slot] = Ref<T>(&item);
    return slot;
  }
  items.emplace_back(&item);
  return static_cast<std::uint32_t>(items.size() - 1);
}

template <class T>
inline void Physics::Slots<T>::erase(std::uint32_t slot) {
  if (slot >= items.size()) return;
  items[slot].reset();
  free.push_back(slot);
}

template <class T>
inline T* Physics::Slots<T>::at(std::uint64_t user) const {
  return user < items.size() ? items[static_cast<std::size_t>(user)].get() : nullptr;
}

}  // namespace bv
