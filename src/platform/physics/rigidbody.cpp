/*
 * Keeps a body's settings in the component and passes them on to the physics world while the body
 * exists there. Setters store the value first, so it survives while the component is disabled, and
 * then forward it if live() holds. Velocities and forces have no stored copy and depend on the
 * live body. Pose changes have to keep three things in step: the transform, the body and
 * syncedPose_. Physics adds and removes the body as the component is enabled, disabled or
 * destroyed.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_pose.h"

namespace bv {

// Dereferences physics_ unchecked, so callers test live() first.
physics::PhysicsWorld& Rigidbody::world() const {
  return physics_->world();
}

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  if (live()) world().setMass(id_, mass);
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  if (live()) world().setDrag(id_, drag);
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (live()) world().setAngularDrag(id_, drag);
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (live()) world().setUseGravity(id_, use);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (!live()) return;
  // Where the transform is now is where the body switches over.
  world().setBodyPose(id_, worldPose(transform()));
  // Recorded together with the body's pose, so the two count as agreeing at the moment of the
  // switch.
  syncedPose_ = worldPose(transform());
  world().setKinematic(id_, kinematic);
}

void Rigidbody::setConstraints(Constraints constraints) {
  constraints_ = constraints;
  if (live()) world().setConstraints(id_, constraints);
}

void Rigidbody::setCanSleep(bool canSleep) {
  // Setting the same value again must not rebuild the body.
  if (canSleep_ == canSleep) return;
  canSleep_ = canSleep;
  if (live()) {  // a construction-time setting of the body: make it again
    // Taken before the removal, so the add does not have to read physics_ again afterwards.
    Physics& p = *physics_;
    p.remove(*this);
    p.add(*this);
  }
}

// Without a live body the velocity reads as zero, and the setter below drops its value rather than
// keeping it for later.
Vector3 Rigidbody::velocity() const {
  return live() ? world().velocity(id_) : Vector3{};
}
void Rigidbody::setVelocity(Vector3 v) {
  if (live()) world().setVelocity(id_, v);
}
Vector3 Rigidbody::angularVelocity() const {
  return live() ? world().angularVelocity(id_) : Vector3{};
}
void Rigidbody::setAngularVelocity(Vector3 w) {
  if (live()) world().setAngularVelocity(id_, w);
}
Vector3 Rigidbody::getPointVelocity(Vector3 point) const {
  return live() ? world().pointVelocity(id_, point) : Vector3{};
}

// The body's own pose wins while it is live; otherwise the transform is the only pose there is.
Vector3 Rigidbody::position() const {
  return live() ? world().bodyPose(id_).position : transform().position();
}
Quaternion Rigidbody::rotation() const {
  return live() ? world().bodyPose(id_).rotation : transform().rotation();
}

void Rigidbody::setPosition(Vector3 position) {
  transform().setPosition(position);
  if (!live()) return;
  // Only the position changes: the rotation is read back from the body, because setBodyPose takes
  // a whole pose.
  world().setBodyPose(id_, {position, world().bodyPose(id_).rotation});
  syncedPose_ = worldPose(transform());
}

void Rigidbody::setRotation(Quaternion rotation) {
  transform().setRotation(rotation);
  if (!live()) return;
  world().setBodyPose(id_, {world().bodyPose(id_).position, rotation});
  syncedPose_ = worldPose(transform());
}

void Rigidbody::movePosition(Vector3 position) {
  // Moving over a step needs a live kinematic body; in any other case this becomes a teleport,
  // which also works with no body at all.
  if (!live() || !isKinematic_) return setPosition(position);
  world().moveBody(id_, {position, world().bodyPose(id_).rotation});
  // Marks a move requested through the body rather than through its transform, which is left
  // untouched here.
  moved_ = true;
}

void Rigidbody::moveRotation(Quaternion rotation) {
  if (!live() || !isKinematic_) return setRotation(rotation);
  world().moveBody(id_, {world().bodyPose(id_).position, rotation});
  moved_ = true;
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
  if (live()) world().addForce(id_, force, mode);
}
void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) {
  if (live()) world().addRelativeForce(id_, force, mode);
}
void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
  if (live()) world().addTorque(id_, torque, mode);
}
void Rigidbody::addRelativeTorque(Vector3 torque, ForceMode mode) {
  if (live()) world().addRelativeTorque(id_, torque, mode);
}
void Rigidbody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (live()) world().addForceAtPosition(id_, force, position, mode);
}
void Rigidbody::addExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (live()) world().addExplosionForce(id_, force, position, radius, upwardsModifier, mode);
}

bool Rigidbody::isSleeping() const {
  // A body outside the world counts as not sleeping.
  return live() && world().isSleeping(id_);
}
void Rigidbody::sleep() {
  if (live()) world().sleep(id_);
}
void Rigidbody::wakeUp() {
  if (live()) world().wakeUp(id_);
}

// Uses Physics::of rather than physics_, which is still null before the first add.
void Rigidbody::onEnable() {
  Physics::of(*this).add(*this);
}
void Rigidbody::onDisable() {
  Physics::of(*this).remove(*this);
}
// If onDisable has already run, this removes the same body a second time, so Physics::remove has
// to accept that.
void Rigidbody::onDestroy() {
  Physics::of(*this).remove(*this);
}

// Bound through the setters, so a value written by reflection also reaches a live body. Velocity
// and pose are not listed and so are not reflected.
void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.property<float>("mass", &Rigidbody::mass, &Rigidbody::setMass)
      .property<float>("drag", &Rigidbody::drag, &Rigidbody::setDrag)
      .property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
      .property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property<Constraints>("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints)
      .property<bool>("canSleep", &Rigidbody::canSleep, &Rigidbody::setCanSleep);
}

}  // namespace bv
