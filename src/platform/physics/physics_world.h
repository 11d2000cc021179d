#pragma once
// One physics scene: rigid bodies, colliders, triggers, queries, character controllers and
// wheels, addressed by handles. The engine behind it is not visible here.
//
// Contract (docs/physics.md has the full text):
// - Single-threaded: every call from the thread that owns the world. Nothing calls back
//   into the caller; step() only records contact events, read afterwards.
// - step(dt) advances exactly one step of dt (no sub-steps). Order inside: kinematic moves,
//   wheel forces, drag, one solver step, pose read-back, contact diff.
// - Stale or invalid handles are ignored by setters and read as defaults by getters;
//   create functions return an invalid handle for invalid input.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/physics/physics_types.h"

namespace bv::physics {

class PhysicsWorld2D;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World settings.
  void setGravity(Vector3 gravity);
  Vector3 gravity() const;
  void setQueriesHitTriggers(bool hit);
  bool queriesHitTriggers() const;
  // Layer collision matrix, symmetric, all pairs collide at first. Applies to contacts,
  // triggers, controllers and wheels; queries use their own layer mask instead.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // The whole matrix at once (one re-pairing of the world): layers a and b collide when bit b
  // of row a and bit a of row b are both set, so a row that leaves a layer out wins.
  void setLayerCollisionMatrix(const std::array<std::uint32_t, kLayerCount>& rows);

  void step(float dt);
  // Trigger pairs of spheres, capsules and boxes (not box with box or capsule) are measured in
  // closed form rather than by the engine's general narrowphase, with the same answers (on by
  // default; off to compare the two).
  void setAnalyticTriggers(bool on);
  // Events of the last step, exits first, then enters, then stays; within each group by
  // the pair's creation order. Valid until the next step().
  std::span<const ContactEvent> contactEvents() const;

  // Rigid bodies. The body's origin is its centre of mass.
  BodyId createBody(const BodyDesc& desc = {});
  // Colliders attached to the body stay, as static colliders at their current pose.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;

  Pose bodyPose(BodyId body) const;
  // Teleport: no velocity is imparted, a sleeping body wakes.
  void setBodyPose(BodyId body, Pose pose);
  // Kinematic bodies travel to `pose` during the next step, pushing what is in the way;
  // dynamic bodies teleport.
  void moveBody(BodyId body, Pose pose);

  Vector3 velocity(BodyId body) const;
  void setVelocity(BodyId body, Vector3 velocity);
  Vector3 angularVelocity(BodyId body) const;  // radians per second
  void setAngularVelocity(BodyId body, Vector3 radiansPerSecond);
  Vector3 pointVelocity(BodyId body, Vector3 worldPoint) const;

  float mass(BodyId body) const;
  void setMass(BodyId body, float mass);  // clamped to [1e-4, 1e9]
  bool isKinematic(BodyId body) const;
  void setKinematic(BodyId body, bool kinematic);
  bool useGravity(BodyId body) const;
  void setUseGravity(BodyId body, bool use);
  float drag(BodyId body) const;
  void setDrag(BodyId body, float drag);
  float angularDrag(BodyId body) const;
  void setAngularDrag(BodyId body, float drag);
  Constraints constraints(BodyId body) const;
  void setConstraints(BodyId body, Constraints constraints);
  bool isSleeping(BodyId body) const;
  void wakeUp(BodyId body);
  void sleep(BodyId body);

  // Forces and torques; ignored on kinematic bodies. Relative forms take local vectors.
  void addForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint,
                          ForceMode mode = ForceMode::Force);
  // Pushes the body away from `position`, scaled by 1 - d / radius with d the distance
  // from `position` to the body's nearest collider surface (centre of mass when it has
  // none); nothing beyond the radius, full force for radius 0. The push points from
  // `position` lowered by `upwardsModifier` to the centre of mass.
  void addExplosionForce(BodyId body, float force, Vector3 position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Colliders.
  ColliderId createCollider(const ColliderDesc& desc);
  void destroyCollider(ColliderId collider);  // not for a controller's own collider
  bool isValid(ColliderId collider) const;

  bool colliderEnabled(ColliderId collider) const;
  void setColliderEnabled(ColliderId collider, bool enabled);
  bool isTrigger(ColliderId collider) const;
  void setTrigger(ColliderId collider, bool trigger);
  int colliderLayer(ColliderId collider) const;
  void setColliderLayer(ColliderId collider, int layer);
  std::uint64_t colliderUser(ColliderId collider) const;
  // Whether anyone takes the collider's trigger contacts (on by default). A trigger pair
  // neither of whose sides is heard is never paired: no narrowphase work, no events.
  void setColliderHeard(ColliderId collider, bool heard);
  // Whether anyone takes its trigger Stay (on by default); a Stay of a trigger pair neither of
  // whose sides takes it is not reported.
  void setColliderHearsStay(ColliderId collider, bool hearsStay);
  void setColliderUser(ColliderId collider, std::uint64_t user);
  ShapeDesc colliderShape(ColliderId collider) const;
  void setColliderShape(ColliderId collider, const ShapeDesc& shape);
  // World pose for static colliders, pose in the body's frame for attached ones.
  Pose colliderPose(ColliderId collider) const;
  void setColliderPose(ColliderId collider, Pose pose);
  BodyId colliderBody(ColliderId collider) const;
  ControllerId colliderController(ColliderId collider) const;
  void attachCollider(ColliderId collider, BodyId body, Pose localPose);
  void detachCollider(ColliderId collider, Pose worldPose);
  // Nearest point of the collider's volume to `point` (the point itself when inside).
  Vector3 closestPoint(ColliderId collider, Vector3 point) const;

  // Queries. Disabled colliders never hit; rays and casts that start inside a collider do
  // not report it. Results of the "all" forms are sorted by distance, overlaps by
  // collider creation order.
  std::optional<RaycastHit> raycast(
      Vector3 origin, Vector3 direction, float maxDistance = mathf::kInfinity,
      std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  std::vector<RaycastHit> raycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = mathf::kInfinity,
      std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  std::optional<RaycastHit> linecast(
      Vector3 from, Vector3 to, std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  std::optional<RaycastHit> sphereCast(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = mathf::kInfinity,
      std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  std::vector<ColliderId> overlapSphere(
      Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  // Character controllers: an upright capsule moved only by move(). Its collider (see
  // controllerCollider) takes part in queries, triggers and contacts with dynamic bodies.
  ControllerId createController(const ControllerDesc& desc);
  void destroyController(ControllerId controller);
  bool isValid(ControllerId controller) const;
  ColliderId controllerCollider(ControllerId controller) const;
  // Collide-and-slide by `displacement`; `dt` only turns the result into a velocity.
  CollisionFlags move(ControllerId controller, Vector3 displacement, float dt);
  bool isGrounded(ControllerId controller) const;
  CollisionFlags collisionFlags(ControllerId controller) const;
  Vector3 controllerVelocity(ControllerId controller) const;
  Vector3 controllerPosition(ControllerId controller) const;
  void setControllerPosition(ControllerId controller, Vector3 position);  // teleport
  ControllerSettings controllerSettings(ControllerId controller) const;
  void setControllerSettings(ControllerId controller, const ControllerSettings& settings);

  // Wheels: ray-cast suspension with simple tyre friction, pushing their body each step.
  WheelId createWheel(const WheelDesc& desc);
  void destroyWheel(WheelId wheel);
  bool isValid(WheelId wheel) const;
  WheelSettings wheelSettings(WheelId wheel) const;
  void setWheelSettings(WheelId wheel, const WheelSettings& settings);
  void setMotorTorque(WheelId wheel, float newtonMetres);
  void setBrakeTorque(WheelId wheel, float newtonMetres);
  void setSteerAngle(WheelId wheel, float degrees);
  float motorTorque(WheelId wheel) const;
  float brakeTorque(WheelId wheel) const;
  float steerAngle(WheelId wheel) const;
  bool isGrounded(WheelId wheel) const;
  std::optional<WheelHit> groundHit(WheelId wheel) const;  // as of the last step
  float rpm(WheelId wheel) const;
  // Wheel centre and rotation (steer and spin included), for drawing.
  Pose wheelPose(WheelId wheel) const;

  // The separate plane of 2D colliders.
  PhysicsWorld2D& world2D();
  const PhysicsWorld2D& world2D() const;

  struct Impl;  // public so the implementation files can share it

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bv::physics
