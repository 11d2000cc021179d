#pragma once
// DroneController: the drone kit's flight on the Rigidbody of its object. Each fixed step it
// reads four virtual axes (pitch moves forward and back, roll sideways, yaw turns, lift
// climbs and sinks) and accelerates the body towards the velocity they ask for, with
// gravity cancelled, so the drone holds its height with the sticks released (and stays put
// on the ground). The body leans into its motion by up to `tiltAngle` and keeps its heading
// otherwise. Without `acceptInput` it hovers where it is.

#include <string>

#include "platform/core/component.h"

namespace bv::kits {

class DroneController : public Behaviour {
  BV_COMPONENT(DroneController, Behaviour)
 public:
  float moveSpeed = 10.0f;     // m/s at full pitch or roll
  float climbSpeed = 4.0f;     // m/s at full lift
  float yawSpeed = 90.0f;      // degrees per second at full yaw
  float tiltAngle = 20.0f;     // degrees of lean at full pitch or roll
  float responsiveness = 3.0f; // per second: how fast the velocity follows the sticks
  float maxAcceleration = 15.0f;  // m/s², gravity not counted
  bool acceptInput = true;
  std::string pitchAxis = "Vertical";
  std::string rollAxis = "Horizontal";
  std::string yawAxis = "Mouse X";
  std::string liftAxis = "Mouse Y";

  // The sticks read in the last fixed step, each -1 to 1.
  float pitch = 0.0f;
  float roll = 0.0f;
  float yaw = 0.0f;
  float lift = 0.0f;

  [[nodiscard]] float heading() const { return heading_; }

  void start() override;
  void fixedUpdate() override;

  static void reflect(TypeBuilder<DroneController>& t);

 private:
  void readSticks();

  float heading_ = 0.0f;
};

}  // namespace bv::kits
