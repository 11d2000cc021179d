/*
 * Flies a drone by steering its velocity towards what the sticks ask for. Each fixed step reads
 * the sticks, turns the heading, pushes the body with an acceleration and then sets its rotation
 * outright. The heading is kept in heading_ and not read back from the body, so tilt and knocks do
 * not alter it.
 */
#include "platform/kits/drone_controller.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bv::kits {
namespace {
float stick(const input::Input& in, const std::string& axis) {
  return in.hasAxis(axis) ? mathf::clamp(in.getAxis(axis), -1.0f, 1.0f) : 0.0f;
}
}  // namespace

// Starts from the placed rotation; otherwise the first step would snap the drone round to heading
// 0.
void DroneController::start() { heading_ = transform().eulerAngles().y; }

void DroneController::readSticks() {
  // Centred sticks ask for zero velocity, so a drone without input brakes and hovers.
  if (!acceptInput) {
    pitch = roll = yaw = lift = 0.0f;
    return;
  }
  const auto& in = runtime().service<input::Input>();
  pitch = stick(in, pitchAxis);
  roll = stick(in, rollAxis);
  yaw = stick(in, yawAxis);
  lift = stick(in, liftAxis);
}

void DroneController::fixedUpdate() {
  auto* body = getComponent<Rigidbody>();
  if (!body || body->isKinematic()) return;
  readSticks();
  float dt = runtime().time().fixedDeltaTime();
  // The wrap keeps the heading within one turn: 350 plus 20 becomes 10.
  heading_ = mathf::repeat(heading_ + yaw * yawSpeed * dt, 360.0f);

  Quaternion level = Quaternion::euler(0.0f, heading_, 0.0f);
  Vector3 wanted = level * Vector3{roll * moveSpeed, lift * climbSpeed, pitch * moveSpeed};
  // The acceleration is proportional to the velocity error: 2 m/s off at a responsiveness of 4
  // asks for 8 m/s². The cap comes before gravity is added, so a hard manoeuvre cannot use up the
  // lift that holds the drone up.
  Vector3 change = Vector3::clampMagnitude((wanted - body->velocity()) * responsiveness,
                                           maxAcceleration);
  Vector3 antiGravity = body->useGravity() ? -Physics::of(*this).gravity() : Vector3::zero();
  body->addForce(change + antiGravity, ForceMode::Acceleration);

  // The tilt is for show, as the push above ignores it. Clearing the spin afterwards stops a
  // collision from turning the body between steps.
  body->setRotation(Quaternion::euler(pitch * tiltAngle, heading_, -roll * tiltAngle));
  body->setAngularVelocity(Vector3::zero());
}

void DroneController::reflect(TypeBuilder<DroneController>& t) {
  t.field("moveSpeed", &DroneController::moveSpeed)
      .field("climbSpeed", &DroneController::climbSpeed)
      .field("yawSpeed", &DroneController::yawSpeed)
      .field("tiltAngle", &DroneController::tiltAngle)
      .field("responsiveness", &DroneController::responsiveness)
      .field("maxAcceleration", &DroneController::maxAcceleration)
      .field("acceptInput", &DroneController::acceptInput)
      .field("pitchAxis", &DroneController::pitchAxis)
      .field("rollAxis", &DroneController::rollAxis)
      .field("yawAxis", &DroneController::yawAxis)
      .field("liftAxis", &DroneController::liftAxis);
}

}  // namespace bv::kits
