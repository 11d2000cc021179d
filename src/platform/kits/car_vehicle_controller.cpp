/*
 * Turns player or AI input into clamped throttle, brake and steering, then hands them to the
 * derived vehicle's physics step. A fixed step finds the body, refreshes the inputs from the
 * virtual controls unless an AI drives, and calls `drive`. The inputs persist between steps, so an
 * AI-driven vehicle keeps the last values written until new ones arrive.
 */
#include "platform/kits/car_vehicle_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/math/mathf.h"

namespace bv::kits {

void VehicleController::setInputs(float throttle, float brake, float steer) {
  throttleInput = mathf::clamp(throttle, -1.0f, 1.0f);
  brakeInput = mathf::clamp01(brake);
  steerInput = mathf::clamp(steer, -1.0f, 1.0f);
}

Rigidbody* VehicleController::body() const { return getComponentInParent<Rigidbody>(true); }

// Projects the velocity on the forward axis, so sliding sideways adds nothing: 10 m/s straight
// ahead gives 36, straight back gives -36.
float VehicleController::speed() const {
  Rigidbody* rb = body();
  if (!rb) return 0.0f;
  return Vector3::dot(rb->velocity(), transform().forward()) * kMetresPerSecondToKmh;
}

bool VehicleController::playerDriven() const {
  Rigidbody* rb = body();
  return !aiDriven && rb && !rb->isKinematic();
}

// Every vehicle of the kit shares the one skid-mark renderer of the scene.
void VehicleController::awake() { SkidmarksManager::ensure(runtime()); }

void VehicleController::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled()) return;
  if (!aiDriven) readPlayerInputs();
  drive(*rb, runtime().time().fixedDeltaTime());
}

void VehicleController::readPlayerInputs() {
  auto& in = runtime().service<input::Input>();
  float pedal = in.hasAxis(throttleAxis) ? in.getAxis(throttleAxis) : 0.0f;
  float steer = in.hasAxis(steerAxis) ? in.getAxis(steerAxis) : 0.0f;
  if (in.hasButton(brakeButton) && in.getButton(brakeButton)) {
    setInputs(0.0f, 1.0f, steer);
    return;
  }
  if (in.hasButton(reverseButton) && in.getButton(reverseButton)) pedal = -1.0f;
  float current = speed();
  // The 1 km/h margin lets the pedal change from braking to driving near a standstill: pedal -0.6
  // at speed 20 gives brake 0.6, but at speed 0.5 it gives throttle -0.6 and no brake.
  if (pedal < 0.0f && current > 1.0f) {
    setInputs(0.0f, -pedal, steer);  // rolling forwards: pulling back brakes
  } else if (pedal > 0.0f && current < -1.0f) {
    setInputs(0.0f, pedal, steer);  // rolling backwards: pushing brakes
  } else {
    setInputs(pedal, 0.0f, steer);
  }
}

bool VehicleController::belowSpeedLimit(float throttle) const {
  float current = speed();
  if (throttle > 0.0f) return current < maxSpeed;
  // Backward speed is negative, so its sign is flipped before the comparison: with a limit of 25,
  // -20 may still push and -25 may not.
  if (throttle < 0.0f) return -current < maxReverseSpeed;
  return true;
}

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
  t.field("maxSpeed", &VehicleController::maxSpeed)
      .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
      .field("aiDriven", &VehicleController::aiDriven)
      .field("throttleAxis", &VehicleController::throttleAxis)
      .field("steerAxis", &VehicleController::steerAxis)
      .field("brakeButton", &VehicleController::brakeButton)
      .field("reverseButton", &VehicleController::reverseButton);
}

}  // namespace bv::kits
