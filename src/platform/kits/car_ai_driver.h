#pragma once
// CarAIDriver: drives the VehicleController on its object along a list of waypoints. Each
// fixed step it steers towards the current waypoint (the next one once within
// `reachDistance`; back to the first after the last when `loop`, else it stops there), picks
// a speed that drops before sharp corners, and brakes for anything in its way: a sphere cast
// straight ahead, as long as its stopping distance at the current speed plus a margin,
// that ignores the car's own colliders and triggers. The controller's AI-driven flag is set
// while the driver is enabled. Destroying the driver hands the car back (flag untouched).

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace bv::kits {

class VehicleController;

class CarAIDriver : public Behaviour {
  BV_COMPONENT(CarAIDriver, Behaviour)
 public:
  std::vector<Ref<Transform>> waypoints;
  bool loop = true;
  float cruiseSpeed = 40.0f;     // km/h on the straight
  float cornerSpeed = 15.0f;     // km/h through a right-angle turn
  float reachDistance = 6.0f;    // m: a waypoint this close counts as reached
  float lookAheadRadius = 0.8f;  // m: the sphere cast's radius
  float obstacleMargin = 4.0f;   // m kept free beyond the stopping distance
  float brakingDeceleration = 6.0f;  // m/s² the driver plans to brake with
  float sensorHeight = 0.6f;     // m above the car's origin
  std::uint32_t obstacleLayers = 0xFFFFFFFBu;  // every layer but "Ignore Raycast"

  [[nodiscard]] int currentWaypoint() const { return current_; }
  // Heads for that waypoint next (a car placed part-way along its route).
  void setCurrentWaypoint(int index);
  // Something was in the way in the last step.
  [[nodiscard]] bool obstacleAhead() const { return obstacle_; }
  // The speed the driver aimed for in the last step (km/h).
  [[nodiscard]] float targetSpeed() const { return targetSpeed_; }

  void onEnable() override;
  void fixedUpdate() override;

  static void reflect(TypeBuilder<CarAIDriver>& t);

 private:
  [[nodiscard]] float cornerFactor(const Transform& self) const;
  [[nodiscard]] bool pathBlocked(VehicleController& car) const;
  void advanceWaypoint(const Transform& self);

  int current_ = 0;
  bool obstacle_ = false;
  bool finished_ = false;
  float targetSpeed_ = 0.0f;
};

}  // namespace bv::kits
