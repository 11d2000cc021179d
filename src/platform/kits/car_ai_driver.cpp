/*
 * Turns a waypoint list into throttle, brake and steering for the VehicleController on the same
 * object. Each fixed step first moves the route on, then works out a heading error, a target speed
 * and a blocked flag, and passes the outcome on through setInputs. The route's state lives in
 * current_ and finished_, which persist between steps. The driver does nothing while the
 * controller's aiDriven flag is cleared or the list is empty.
 */
#include "platform/kits/car_ai_driver.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/kits/car_controller.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/physics/physics.h"

namespace bv::kits {
namespace {

// Signed angle (degrees, positive to the right) from the car's heading to a point, level.
float headingTo(const Transform& self, Vector3 point) {
  Vector3 local = self.inverseTransformDirection(point - self.position());
  // A point straight above or below the car has no heading; 0 keeps the wheels straight instead of
  // following rounding noise.
  if (std::fabs(local.x) < 1e-6f && std::fabs(local.z) < 1e-6f) return 0.0f;
  // x is the first argument, so 0 is dead ahead, 90 is right and 180 is behind: a local offset of
  // (1, 0, 1) gives 45.
  return std::atan2(local.x, local.z) * mathf::kRad2Deg;
}

// Height is left out, so a waypoint placed above or below the road can still be reached.
float levelDistance(Vector3 a, Vector3 b) {
  return Vector2{a.x - b.x, a.z - b.z}.magnitude();
}

}  // namespace

// Without the flag, fixedUpdate returns early and the controller reads the player's axes instead.
void CarAIDriver::onEnable() {
  if (auto* car = getComponent<VehicleController>()) car->aiDriven = true;
}

// An index outside the list is ignored. A valid one also clears finished_, so a car that stopped
// at the end of its route drives again.
void CarAIDriver::setCurrentWaypoint(int index) {
  if (index >= 0 && index < static_cast<int>(waypoints.size())) {
    current_ = index;
    finished_ = false;
  }
}

// The guard allows one pass over the list at most; on a looping route with every waypoint in reach
// the loop would otherwise never end.
void CarAIDriver::advanceWaypoint(const Transform& self) {
  // Several waypoints may lie within reach (a tight loop): take them all this step.
  for (size_t guard = 0; guard < waypoints.size() && !finished_; ++guard) {
    const Ref<Transform>& target = waypoints[static_cast<size_t>(current_)];
    // An empty waypoint reference is passed over as if it had been reached.
    if (target && levelDistance(target->position(), self.position()) > reachDistance) return;
    if (current_ + 1 < static_cast<int>(waypoints.size())) {
      ++current_;
    } else if (loop) {
      current_ = 0;
    } else {
      // current_ stays on the last waypoint, so it remains a usable index after the end.
      finished_ = true;
    }
  }
}

// 1 when the road runs straight on from the current waypoint, 0 at a right-angle turn.
float CarAIDriver::cornerFactor(const Transform& self) const {
  size_t count = waypoints.size();
  size_t i = static_cast<size_t>(current_);
  // The end of an open route, or a loop of one waypoint, has no next leg and counts as straight.
  size_t next = i + 1 < count ? i + 1 : (loop ? 0 : i);
  if (next == i || !waypoints[i] || !waypoints[next]) return 1.0f;
  Vector3 in = waypoints[i]->position() - self.position();
  Vector3 out = waypoints[next]->position() - waypoints[i]->position();
  in.y = out.y = 0.0f;
  float turn = Vector3::angle(in, out);
  // A 45 degree turn gives 0.5; anything sharper than 90 is clamped to 0.
  return mathf::clamp01(1.0f - turn / 90.0f);
}

bool CarAIDriver::pathBlocked(VehicleController& car) const {
  const Transform& self = transform();
  float metresPerSecond = std::max(car.speed(), 0.0f) / VehicleController::kMetresPerSecondToKmh;
  // At 36 km/h (10 m/s) and the default 6 m/s² this is 100 / 12 = 8.3 m, so the cast reaches 12.3
  // m with the margin. A reversing car counts as standing still, which leaves the margin alone.
  float stopping = metresPerSecond * metresPerSecond / (2.0f * std::max(brakingDeceleration, 0.1f));
  float range = stopping + obstacleMargin;
  Vector3 origin = self.position() + self.up() * sensorHeight;
  Vector3 ahead = Vector3::projectOnPlane(self.forward(), Vector3::up()).normalized();
  RaycastHit hit;
  Physics& physics = Physics::of(*this);
  if (!physics.sphereCast(origin, lookAheadRadius, ahead, hit, range, obstacleLayers,
                          QueryTriggerInteraction::Ignore))
    return false;
  // The car's own body (bumpers beyond the sphere's start) is no obstacle.
  Rigidbody* own = car.body();
  return !(own && hit.rigidbody() == own);
}

void CarAIDriver::fixedUpdate() {
  auto* car = getComponent<VehicleController>();
  if (!car || !car->aiDriven || waypoints.empty()) return;
  const Transform& self = transform();
  advanceWaypoint(self);
  const Ref<Transform>& target = waypoints[static_cast<size_t>(current_)];
  // At the end of the route, or with no waypoint to aim at, the car is held on full brake.
  if (finished_ || !target) {
    obstacle_ = false;
    targetSpeed_ = 0.0f;
    car->setInputs(0.0f, 1.0f, 0.0f);
    return;
  }

  float heading = headingTo(self, target->position());
  float steerRange = 30.0f;
  // Full lock is reached once the heading error equals the wheels' largest angle: 15 degrees off
  // with a 30 degree limit steers 0.5. The floor of 1 avoids a division by zero.
  if (auto* wheeled = dynamic_cast<CarController*>(car)) steerRange = std::max(wheeled->maxSteerAngle, 1.0f);
  float steer = mathf::clamp(heading / steerRange, -1.0f, 1.0f);

  // Slow for the turn ahead and for a car that points away from its waypoint.
  float factor = std::min(cornerFactor(self), mathf::clamp01(1.0f - std::fabs(heading) / 90.0f));
  // With the defaults a factor of 0.5 aims for 27.5 km/h. A car facing away still gets
  // cornerSpeed, not 0, as it has to move to turn round.
  targetSpeed_ = mathf::lerp(cornerSpeed, cruiseSpeed, factor);
  obstacle_ = pathBlocked(*car);
  if (obstacle_) targetSpeed_ = 0.0f;

  float speed = car->speed();
  float error = targetSpeed_ - speed;
  // Tested before the speed error, which would brake only gently and let the car coast below 3
  // km/h.
  if (obstacle_) {
    car->setInputs(0.0f, 1.0f, steer);
  } else if (error > 0.0f) {
    car->setInputs(mathf::clamp(error / 10.0f, 0.15f, 1.0f), 0.0f, steer);
  } else if (error < -3.0f) {
    car->setInputs(0.0f, mathf::clamp(-error / 15.0f, 0.1f, 1.0f), steer);
  } else {
    // From 0 to 3 km/h too fast the car just rolls, which keeps it from flicking between throttle
    // and brake around the target.
    car->setInputs(0.0f, 0.0f, steer);
  }
}

void CarAIDriver::reflect(TypeBuilder<CarAIDriver>& t) {
  t.field("waypoints", &CarAIDriver::waypoints)
      .field("loop", &CarAIDriver::loop)
      .field("cruiseSpeed", &CarAIDriver::cruiseSpeed)
      .field("cornerSpeed", &CarAIDriver::cornerSpeed)
      .field("reachDistance", &CarAIDriver::reachDistance)
      .field("lookAheadRadius", &CarAIDriver::lookAheadRadius)
      .field("obstacleMargin", &CarAIDriver::obstacleMargin)
      .field("brakingDeceleration", &CarAIDriver::brakingDeceleration)
      .field("sensorHeight", &CarAIDriver::sensorHeight)
      .field("obstacleLayers", &CarAIDriver::obstacleLayers);
}

}  // namespace bv::kits
