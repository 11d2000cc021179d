#pragma once
// VehicleController: what every vehicle of the car kit shares, whatever moves it (wheels on
// the road, a hull on the water). It holds the driver's three inputs (throttle, brake,
// steering), the maximum speed and the AI-driven flag:
// - AI-driven: an AI driver (CarAIDriver) writes the inputs each fixed step;
// - player-driven (flag cleared, body not kinematic): the inputs come from the virtual
//   axes `throttleAxis` and `steerAxis` of the touch controls. Pulling back on the throttle
//   axis brakes while the vehicle rolls forward and reverses once it has stopped; the
//   virtual button `brakeButton` brakes fully whatever the throttle, and `reverseButton`
//   pulls back as the throttle axis does (the touch HUD's brake and reverse buttons).
// A parked vehicle (kinematic body) reads nothing. Speeds are km/h, signed along the
// vehicle's forward axis. Main thread; the driving runs in fixedUpdate.

#include <string>

#include "platform/core/component.h"
#include "platform/physics/rigidbody.h"

namespace bv::kits {

class VehicleController : public Behaviour {
  BV_COMPONENT(VehicleController, Behaviour)
 public:
  static constexpr float kMetresPerSecondToKmh = 3.6f;

  // ---- designer settings
  float maxSpeed = 120.0f;        // km/h forwards
  float maxReverseSpeed = 25.0f;  // km/h backwards
  bool aiDriven = false;
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string brakeButton = "Brake";
  std::string reverseButton = "Reverse";

  // ---- the driver's inputs, kept between -1 and 1 (brake 0 to 1)
  float throttleInput = 0.0f;  // negative: reverse
  float brakeInput = 0.0f;
  float steerInput = 0.0f;     // negative: left

  void setInputs(float throttle, float brake, float steer);
  // Signed speed along the forward axis, km/h; 0 without a body.
  [[nodiscard]] float speed() const;
  [[nodiscard]] Rigidbody* body() const;
  // Driven by the player now (not AI-driven, body dynamic).
  [[nodiscard]] bool playerDriven() const;

  void awake() override;
  void fixedUpdate() override;

  static void reflect(TypeBuilder<VehicleController>& t);

 protected:
  // One fixed step of the vehicle's own physics with the current inputs.
  virtual void drive(Rigidbody& body, float dt) = 0;
  // Whether the throttle may push further at this speed.
  [[nodiscard]] bool belowSpeedLimit(float throttle) const;

 private:
  void readPlayerInputs();
};

}  // namespace bv::kits
