#pragma once
// Rigidbody: puts its object under the physics engine's control. Colliders on the object
// and below it (down to the next Rigidbody) move with it. A dynamic body's pose is written
// to its transform after each fixed step; moving the transform teleports the body. A
// kinematic body follows its transform instead, pushing dynamic bodies on its way.
//
// Forces, torques and velocity changes act on a body that is in the world (its object
// active, the component enabled); on any other they are ignored. Disabling the component
// or its object removes the body; enabling it again starts it at rest.
// Angular velocity is in radians per second.

#include "platform/core/component.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"

namespace bv::physics {
class PhysicsWorld;
}

namespace bv {

class Physics;

class Rigidbody final : public Behaviour {
  BV_COMPONENT(Rigidbody, Behaviour)
 public:
  float mass() const { return mass_; }
  void setMass(float mass);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  Constraints constraints() const { return constraints_; }
  void setConstraints(Constraints constraints);
  // Bodies that never sleep cost a step each frame; sleeping is on by default.
  bool canSleep() const { return canSleep_; }
  void setCanSleep(bool canSleep);

  Vector3 velocity() const;
  void setVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 radiansPerSecond);
  Vector3 getPointVelocity(Vector3 worldPoint) const;

  // The body's pose; setting it teleports the body and its transform.
  Vector3 position() const;
  void setPosition(Vector3 position);
  Quaternion rotation() const;
  void setRotation(Quaternion rotation);
  // Kinematic bodies travel there during the next step; dynamic ones teleport.
  void movePosition(Vector3 position);
  void moveRotation(Quaternion rotation);

  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void addExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class Physics;
  bool live() const { return id_.valid() && physics_; }
  physics::PhysicsWorld& world() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool canSleep_ = true;
  Constraints constraints_ = Constraints::None;

  // Kept by Physics.
  physics::BodyId id_;
  std::uint32_t slot_ = UINT32_MAX;
  physics::Pose syncedPose_;  // where the body and the transform last agreed
  std::uint32_t syncedVersion_ = UINT32_MAX;  // the transform's version then
  bool moved_ = false;        // kinematic movePosition / moveRotation since the last step
  Physics* physics_ = nullptr;
};

}  // namespace bv
