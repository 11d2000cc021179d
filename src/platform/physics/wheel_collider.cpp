/*
 * Holds a wheel's settings and controls and passes them to its counterpart in the physics world
 * while wheel_ refers to one. Shape, spring and friction changes go through settingsChanged(),
 * while torque, brake and steering go straight to the world. Ground contact, pose and speed are
 * read back from the world and have fallbacks for when there is no wheel. Stored values stay
 * readable in both cases.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace bv {

physics::WheelSettings WheelCollider::settings() const {
  physics::WheelSettings s;
  s.radius = radius_;
  s.suspensionDistance = suspensionDistance_;
  s.spring = spring_.spring;
  s.damper = spring_.damper;
  s.targetPosition = spring_.targetPosition;
  // Each friction curve is reduced to one number, its extremum value times its stiffness: 1.5 and
  // 2 give 3.
  s.forwardFriction = forward_.extremumValue * forward_.stiffness;
  s.sidewaysFriction = sideways_.extremumValue * sideways_.stiffness;
  return s;
}

void WheelCollider::settingsChanged() {
  // Without a wheel the new value just stays in its field. Physics::of looks the system up through
  // this component, so an object is required as well.
  if (wheel_ && hasObject()) Physics::of(*this).wheelChanged(*this);
}

void WheelCollider::setRadius(float v) {
  radius_ = v;
  settingsChanged();
}
void WheelCollider::setSuspensionDistance(float v) {
  suspensionDistance_ = v;
  settingsChanged();
}
void WheelCollider::setCenter(Vector3 v) {
  center_ = v;  // taken up by the next fixed step
}
void WheelCollider::setSuspensionSpring(JointSpring v) {
  spring_ = v;
  settingsChanged();
}
void WheelCollider::setForwardFriction(WheelFrictionCurve v) {
  forward_ = v;
  settingsChanged();
}
void WheelCollider::setSidewaysFriction(WheelFrictionCurve v) {
  sideways_ = v;
  settingsChanged();
}

// Like the brake and steering setters below, keeps the value in its field and sends it on only
// when a wheel exists.
void WheelCollider::setMotorTorque(float v) {
  motorTorque_ = v;
  if (wheel_ && hasObject()) Physics::of(*this).world().setMotorTorque(wheel_, v);
}
void WheelCollider::setBrakeTorque(float v) {
  brakeTorque_ = v;
  if (wheel_ && hasObject()) Physics::of(*this).world().setBrakeTorque(wheel_, v);
}
void WheelCollider::setSteerAngle(float v) {
  steerAngle_ = v;
  if (wheel_ && hasObject()) Physics::of(*this).world().setSteerAngle(wheel_, v);
}

bool WheelCollider::isGrounded() const {
  return wheel_ && Physics::of(*this).world().isGrounded(wheel_);
}

// On false, `hit` is left as the caller passed it.
bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!wheel_) return false;
  Physics& physics = Physics::of(*this);
  auto ground = physics.world().groundHit(wheel_);
  if (!ground) return false;
  hit = {};
  // The world reports a collider id; this turns it back into the component.
  hit.collider = physics.colliderOf(ground->collider);
  hit.point = ground->point;
  hit.normal = ground->normal;
  hit.forwardDir = ground->forwardDir;
  hit.sidewaysDir = ground->sidewaysDir;
  hit.force = ground->force;
  hit.forwardSlip = ground->forwardSlip;
  hit.sidewaysSlip = ground->sidewaysSlip;
  return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
  if (!wheel_) {
    // With no simulated wheel, the pose is the centre placed by the transform with the object's
    // rotation, so it includes no steering or spin.
    position = transform().transformPoint(center_);
    rotation = transform().rotation();
    return;
  }
  physics::Pose pose = Physics::of(*this).world().wheelPose(wheel_);
  position = pose.position;
  rotation = pose.rotation;
}

float WheelCollider::rpm() const {
  return wheel_ ? Physics::of(*this).world().rpm(wheel_) : 0.0f;
}

void WheelCollider::reflect(TypeBuilder<WheelCollider>& t) {
  using W = WheelCollider;
  // mass and wheelDampingRate are bound as plain fields; the others use their setters, so a
  // reflected write reaches an existing wheel. Torque, brake and steering are left out, being
  // run-time controls rather than reflected settings.
  t.field("mass", &W::mass)
      .field("wheelDampingRate", &W::wheelDampingRate)
      .property<float>("radius", &W::radius, &W::setRadius)
      .property<float>("suspensionDistance", &W::suspensionDistance, &W::setSuspensionDistance)
      .property<Vector3>("center", &W::center, &W::setCenter)
      .property<JointSpring>("suspensionSpring", &W::suspensionSpring, &W::setSuspensionSpring)
      .property<WheelFrictionCurve>("forwardFriction", &W::forwardFriction, &W::setForwardFriction)
      .property<WheelFrictionCurve>("sidewaysFriction", &W::sidewaysFriction,
                                    &W::setSidewaysFriction);
}

}  // namespace bv
