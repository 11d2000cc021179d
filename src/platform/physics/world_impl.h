#pragma once
// Internal state of PhysicsWorld, shared by its implementation files. Engine objects refer
// back to our records by slot index (user index) and kind (user index 2), never by pointer,
// so records may move in their slot maps.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/shape_geometry.h"
#include "platform/physics/slot_map.h"
#include "platform/physics/static_tree.h"

namespace bv::physics {

// Longest distance a query travels; also what "infinite" means.
inline constexpr float kMaxQueryDistance = 1.0e6f;
// A contact starts when the shapes are this close (collisions, or sooner if the solver
// pushed on them) or overlap (triggers), and holds until they are further apart than
// kContactKeepDistance.
inline constexpr float kCollisionEnterDistance = 0.01f;
inline constexpr float kTriggerEnterDistance = 0.0f;
inline constexpr float kContactKeepDistance = 0.02f;

enum class ObjectKind : int { Foreign = 0, Collider = 1, Body = 2 };

enum class Placement : unsigned char {
  Detached,     // disabled: in no engine structure
  Static,       // own object, never moves by itself
  BodyChild,    // child of its body's compound shape
  BodyTrigger,  // own object that follows its body
  Controller,   // a character controller's capsule
};

enum class Mobility : unsigned char { Static, Kinematic, Dynamic };

struct ColliderRecord {
  ColliderId id;
  std::uint64_t serial = 0;
  ShapeDesc shape;
  Pose pose;
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;
  std::uint64_t user = 0;
  BodyId body;
  ControllerId controller;
  bool heard = true;      // someone takes this collider's trigger contacts
  bool hearsStay = true;  // ... and its trigger Stay in particular

  Placement placement = Placement::Detached;
  ScaledShape scaled;
  std::unique_ptr<btCollisionShape> btShape;
  btTransform offset = btTransform::getIdentity();  // shape frame inside `pose`
  std::unique_ptr<btCollisionObject> object;        // Static, BodyTrigger, Controller
  int childIndex = -1;                              // BodyChild
};

struct BodyRecord {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderId> attached;  // every collider on the body, in attach order
  std::vector<ColliderId> children;  // compound child i
  std::vector<WheelId> wheels;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool kinematic = false;
  bool useGravity = true;
  bool canSleep = true;
  Constraints constraints = Constraints::None;
  std::optional<btTransform> kinematicTarget;
  btVector3 preStepVelocity{0, 0, 0};
  std::uint32_t layerBits = 0;    // union over the compound's children
  std::uint32_t collideMask = 0;  // layers any child collides with
  int changeDepth = 0;            // > 0 while out of the world for a rebuild
};

struct ControllerRecord {
  ColliderId collider;
  ControllerSettings settings;
  Vector3 position;
  Vector3 velocity;
  CollisionFlags flags = CollisionFlags::None;
  bool grounded = false;
  std::unique_ptr<btCapsuleShape> sweepShape;  // the capsule grown by the skin width
};

struct WheelRecord {
  BodyId body;
  WheelSettings settings;
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  float steerAngle = 0.0f;
  bool grounded = false;
  WheelHit hit;
  float travel = 0.0f;  // suspension extension from the top, metres
  float rpm = 0.0f;
  float spinDegrees = 0.0f;
};

// What the pair filter and queries need to know about an engine object.
struct ObjectInfo {
  bool ours = false;
  Mobility mobility = Mobility::Static;
  bool trigger = false;
  bool heard = true;  // some collider of the object has a listener for trigger contacts
  std::uint32_t layerBits = 0;
  std::uint32_t collideMask = 0;
  std::int64_t body = -1;  // owning body's slot index
};

struct PairKey {
  std::uint64_t a = 0;  // serials, a < b
  std::uint64_t b = 0;
  bool trigger = false;
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct Touch {
  PairKey key;
  ContactEvent data;  // kind unset; users and bodies as last seen
  float deepest = 0.0f;
  std::uint32_t order = 0;  // the step's point this came from, for merging points in order
  bool stayHeard = true;    // a trigger Stay has someone to go to
};

// A trigger pair's overlap found without the engine's narrowphase: the two objects, the
// compound child on each side (-1 for a stand-alone object) and their distance.
struct TriggerPoint {
  const btCollisionObject* object0;
  int child0;
  const btCollisionObject* object1;
  int child1;
  float distance;
};

struct QueryFilter {
  std::uint32_t layerMask = kAllLayers;
  bool hitTriggers = true;
  bool solidOnly = false;         // controllers and wheels: no triggers regardless
  int collideWithLayer = -1;      // when >= 0, also apply the layer matrix for this layer
  std::int64_t excludeBody = -1;  // slot index
  const btCollisionObject* excludeObject = nullptr;
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsWorld::Impl& impl_;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter{*this};

  SlotMap<ColliderRecord, ColliderId> colliders;
  SlotMap<BodyRecord, BodyId> bodies;
  SlotMap<ControllerRecord, ControllerId> controllers;
  SlotMap<WheelRecord, WheelId> wheels;
  PhysicsWorld2D world2D;

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  std::array<std::uint32_t, kLayerCount> layerMatrix{};
  std::uint64_t nextSerial = 1;

  // Queries: the static colliders in a flat tree (rebuilt after a change), and the moving
  // objects that the broadphase has moved to its set of resting proxies (listed after each
  // step), so a query walks the broadphase's set of moving proxies only.
  StaticTree staticTree;
  bool staticsChanged = true;
  struct Mover {
    bool body;
    std::uint32_t index;  // a body's or a collider's slot
    std::uint32_t generation;
  };
  std::vector<Mover> restingMovers;
  std::size_t moverCount = 0;  // bodies, body triggers and controllers in the world
  bool restingMoversStale = true;
  void refreshQueryStructures();
  const btBroadphaseProxy* proxyOf(const Mover& mover) const;
  // Calls visit(proxy) for the moving objects whose boxes the segment's box, or the ray
  // within `length`, may touch; the static colliders are left to the static tree.
  void walkMovers(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& walk) const;
  void moversInBox(const btVector3& lo, const btVector3& hi, std::vector<const btCollisionObject*>& out) const;

  std::vector<Touch> touching;  // sorted by key
  std::vector<ContactEvent> events;
  std::vector<Touch> scratchTouches;
  std::vector<ContactEvent> scratchEnters, scratchStays;

  // Trigger pairs of spheres, capsules and boxes are measured in closed form in the step's
  // near phase (no engine algorithm or manifold); the other pairs go the engine's way.
  bool analyticTriggers = true;
  std::vector<TriggerPoint> triggerPoints;
  // Measures the pair when it is a trigger pair with a closed form, recording what touches;
  // false leaves the pair to the engine.
  bool measureTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1,
                          btCollisionDispatcher& dispatcher);
  bool isTriggerObject(const btCollisionObject& o) const;

  // Lookups from engine objects.
  ObjectInfo info(const btCollisionObject* object) const;
  ColliderRecord* resolve(const btCollisionObject* object, int childIndex);
  const ColliderRecord* resolve(const btCollisionObject* object, int childIndex) const;
  Mobility mobility(const ColliderRecord& c) const;
  bool layersCollide(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }

  // Queries.
  QueryFilter makeFilter(std::uint32_t layerMask, QueryTriggerInteraction triggers) const;
  bool objectMayPass(const btCollisionObject* object, const QueryFilter& f) const;
  bool colliderPasses(const ColliderRecord& c, const QueryFilter& f) const;
  btTransform shapeWorldTransform(const ColliderRecord& c) const;
  std::optional<RaycastHit> rayClosest(Vector3 origin, Vector3 direction, float maxDistance,
                                       const QueryFilter& f);
  RaycastHit makeHit(const ColliderRecord& c, Vector3 point, Vector3 normal, float distance) const;

  // Bodies and colliders.
  void beginBodyChange(BodyRecord& b);
  void endBodyChange(BodyId id, BodyRecord& b);
  void applyMassProps(BodyRecord& b);
  void applyGravity(BodyRecord& b);
  void syncTriggers(const BodyRecord& b);
  void removeObject(ColliderRecord& c);
  void placeObject(ColliderRecord& c);
  void rebuildShape(ColliderRecord& c);
  // Takes the collider out, lets `mutate` change it, and puts it back where it now belongs.
  template <class F>
  void changeCollider(ColliderRecord& c, F&& mutate);
  void wakeTouching(std::uint64_t serial);
  void wake(BodyId body);
  void readdAll();

  // Step parts.
  void updateWheels(float dt);
  void collectContacts();
};

template <class F>
void PhysicsWorld::Impl::changeCollider(ColliderRecord& c, F&& mutate) {
  wakeTouching(c.serial);
  BodyId oldId = c.body;
  BodyRecord* oldBody = bodies.get(oldId);
  if (oldBody) beginBodyChange(*oldBody);
  removeObject(c);
  mutate(c);
  BodyId newId = c.body;
  BodyRecord* newBody = bodies.get(newId);
  if (newBody && newBody != oldBody) beginBodyChange(*newBody);
  placeObject(c);
  if (newBody && newBody != oldBody) endBodyChange(newId, *newBody);
  if (oldBody) endBodyChange(oldId, *oldBody);
}

}  // namespace bv::physics
