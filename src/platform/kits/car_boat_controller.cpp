/*
 * Floats and steers a hull by adding forces to its rigidbody. The base class calls drive in its
 * fixed step once the inputs are settled; the floater loop applies lift and drag and counts the
 * wet points in wet_, and that count decides whether keel, thrust and rudder act at all.
 */
#include "platform/kits/car_boat_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"

namespace bv::kits {

void BoatController::drive(Rigidbody& body, float /*dt*/) {
  wet_ = 0;
  if (floaters.empty()) return;
  const float mass = body.mass();
  // Splitting the mass evenly keeps the total lift the same however many floaters there are.
  const float share = mass / static_cast<float>(floaters.size());
  const float g = -Physics::of(*this).gravity().y;
  for (Vector3 local : floaters) {
    Vector3 point = transform().transformPoint(local);
    float depth = waterLevel - point.y;
    if (depth <= 0.0f) continue;
    ++wet_;
    // Lift grows linearly down to floatDepth and then stays constant. With buoyancy 1.6 and
    // floatDepth 0.5, a level hull at rest balances its weight at 0.5 / 1.6 = 0.31 m.
    float lift = share * g * buoyancy * mathf::clamp01(depth / std::max(floatDepth, 1e-3f));
    Vector3 drag = body.getPointVelocity(point) * (-waterDrag * share);
    // Pushing at the floater, not at the centre of mass, is what rights the hull: the deeper side
    // gets more lift.
    body.addForceAtPosition(Vector3::up() * lift + drag, point);
  }
  if (wet_ == 0) return;

  Vector3 forward = transform().forward();
  Vector3 right = transform().right();
  Vector3 velocity = body.velocity();
  body.addForce(right * (-Vector3::dot(velocity, right) * keelGrip), ForceMode::Acceleration);
  float throttle = belowSpeedLimit(throttleInput) ? throttleInput : 0.0f;
  // Thrust is kept level, so a raised or dipped bow does not drive the hull out of the water or
  // under it.
  Vector3 flatForward = Vector3::projectOnPlane(forward, Vector3::up()).normalized();
  body.addForce(flatForward * (throttle * maxThrust), ForceMode::Acceleration);
  float along = Vector3::dot(velocity, forward);
  // At 4 m/s of the default 8 the rudder has half its effect. Going astern the sign flips, so the
  // same steering input turns the hull the other way.
  float effect = mathf::clamp(along / std::max(rudderSpeed, 0.1f), -1.0f, 1.0f);
  body.addTorque(Vector3::up() * (steerInput * rudderTorque * effect), ForceMode::Acceleration);
  // Braking is the water's drag plus reverse thrust while moving forward.
  if (brakeInput > 0.0f && along > 0.0f)
    body.addForce(flatForward * (-brakeInput * maxThrust), ForceMode::Acceleration);
}

void BoatController::reflect(TypeBuilder<BoatController>& t) {
  t.field("floaters", &BoatController::floaters)
      .field("waterLevel", &BoatController::waterLevel)
      .field("floatDepth", &BoatController::floatDepth)
      .field("buoyancy", &BoatController::buoyancy)
      .field("waterDrag", &BoatController::waterDrag)
      .field("keelGrip", &BoatController::keelGrip)
      .field("maxThrust", &BoatController::maxThrust)
      .field("rudderTorque", &BoatController::rudderTorque)
      .field("rudderSpeed", &BoatController::rudderSpeed);
}

}  // namespace bv::kits
