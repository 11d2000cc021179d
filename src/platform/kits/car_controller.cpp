/*
 * Turns throttle, brake and steering inputs into wheel collider settings on each physics step,
 * then rights the body and records whether a wheel slides. The steering angle and the sliding flag
 * carry over between calls; the flag can be read through sliding(). Wheel models are posed
 * separately in update, purely for display. A wheel entry without a collider is skipped
 * throughout.
 */
#include "platform/kits/car_controller.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/math/mathf.h"

namespace bv::kits {

int CarController::groundedWheels() const {
  int count = 0;
  for (const CarWheel& w : wheels) {
    if (w.collider && w.collider->isGrounded()) ++count;
  }
  return count;
}

float CarController::steerLimit() const {
  // The share ignores the direction of travel, so reversing narrows the steering too. At half of
  // maxSpeed the defaults of 30 and 10 degrees give 20; without a positive maxSpeed the full angle
  // stays.
  float share = maxSpeed > 0.0f ? mathf::clamp01(std::fabs(speed()) / maxSpeed) : 0.0f;
  return mathf::lerp(maxSteerAngle, highSpeedSteerAngle, share);
}

void CarController::drive(Rigidbody& body, float dt) {
  int driven = 0;
  for (const CarWheel& w : wheels) driven += w.drive && w.collider ? 1 : 0;
  float throttle = belowSpeedLimit(throttleInput) ? throttleInput : 0.0f;
  // The total is split over driven wheels that have a collider: 2000 N m on two wheels is 1000
  // each. With none, the check avoids a division by zero.
  float motor = driven > 0 ? throttle * maxMotorTorque / static_cast<float>(driven) : 0.0f;
  float brake = brakeInput * maxBrakeTorque;
  // Tests the pedal itself, not the limited throttle, so holding it down at the speed limit does
  // not bring in the engine brake.
  bool coasting = throttleInput == 0.0f && brakeInput == 0.0f;

  // With the default 120 degrees per second and a 0.02 s step, the angle changes by at most 2.4
  // degrees per call.
  steerAngle_ = mathf::moveTowards(steerAngle_, steerInput * steerLimit(), steerSpeed * dt);
  for (const CarWheel& w : wheels) {
    if (!w.collider) continue;
    w.collider->setMotorTorque(w.drive ? motor : 0.0f);
    w.collider->setBrakeTorque(w.brake ? (coasting ? engineBrakeTorque : brake) : 0.0f);
    w.collider->setSteerAngle(w.steer ? steerAngle_ : 0.0f);
  }
  keepUpright(body);
  markSkids();
}

// An angular acceleration that rolls the body back upright about its forward axis, damped by
// its roll rate (critically damped at `uprightTorque`). Pitch is left to the suspension, so
// the body follows ramps and kerbs.
void CarController::keepUpright(Rigidbody& body) {
  if (uprightTorque <= 0.0f) return;
  Vector3 forward = transform().forward();
  float lean = Vector3::dot(Vector3::cross(transform().up(), Vector3::up()), forward);  // sin(roll)
  float rate = Vector3::dot(body.angularVelocity(), forward);
  // The lean is a sine, so the righting push is strongest at 90 degrees and fades to 0 upside
  // down.
  float accel = lean * uprightTorque - rate * 2.0f * std::sqrt(uprightTorque);
  body.addTorque(forward * accel, ForceMode::Acceleration);
}

void CarController::markSkids() {
  SkidmarksManager* marks = SkidmarksManager::find(runtime());
  // Cleared first, so a car with no wheel on the ground does not keep an old slide. The flag is
  // worked out even when the scene has no marks manager.
  sliding_ = false;
  for (const CarWheel& w : wheels) {
    WheelHit hit;
    if (!w.collider || !w.collider->getGroundHit(hit)) continue;
    bool sliding = hit.sidewaysSlip > skidSlip || hit.forwardSlip > skidSlip;
    sliding_ = sliding_ || sliding;
    if (sliding && marks) marks->addMark(hit.point, hit.normal);
  }
}

// The models take the colliders' pose, so they steer and roll with the car.
void CarController::update() {
  for (const CarWheel& w : wheels) {
    if (!w.collider || !w.model) continue;
    Vector3 position;
    Quaternion rotation;
    w.collider->getWorldPose(position, rotation);
    w.model->setPositionAndRotation(position, rotation);
  }
}

void CarController::reflect(TypeBuilder<CarController>& t) {
  t.field("wheels", &CarController::wheels)
      .field("maxMotorTorque", &CarController::maxMotorTorque)
      .field("maxBrakeTorque", &CarController::maxBrakeTorque)
      .field("engineBrakeTorque", &CarController::engineBrakeTorque)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .field("steerSpeed", &CarController::steerSpeed)
      .field("uprightTorque", &CarController::uprightTorque)
      .field("skidSlip", &CarController::skidSlip);
}

}  // namespace bv::kits
