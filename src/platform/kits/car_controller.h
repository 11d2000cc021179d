#pragma once
// CarController: a wheeled vehicle of the car kit (motorbikes, cars, the jeep, trucks) on the
// physics module's wheel colliders. Each fixed step it turns the driver's inputs into motor
// torque on the driven wheels (none beyond the maximum speed), brake torque (and a light
// engine brake when neither pedal is pressed), a steer angle that follows the input at
// `steerSpeed` and narrows with speed, and a roll-back torque that keeps two-wheelers and
// tall trucks on their wheels. Each frame the wheel models follow their colliders, and
// wheels that slide leave marks with the scene's SkidmarksManager.

#include <vector>

#include "platform/core/reflect.h"
#include "platform/kits/car_vehicle_controller.h"
#include "platform/physics/wheel_collider.h"

namespace bv::kits {

struct CarWheel {
  BV_RECORD(CarWheel)
  Ref<WheelCollider> collider;
  Ref<Transform> model;  // the visible wheel, turned and spun with the collider
  bool steer = false;
  bool drive = false;
  bool brake = true;
  static void reflect(TypeBuilder<CarWheel>& t) {
    t.field("collider", &CarWheel::collider)
        .field("model", &CarWheel::model)
        .field("steer", &CarWheel::steer)
        .field("drive", &CarWheel::drive)
        .field("brake", &CarWheel::brake);
  }
};

class CarController : public VehicleController {
  BV_COMPONENT(CarController, VehicleController)
 public:
  std::vector<CarWheel> wheels;
  float maxMotorTorque = 2000.0f;   // N m over all driven wheels together
  float maxBrakeTorque = 6000.0f;   // N m per braking wheel
  float engineBrakeTorque = 60.0f;  // N m per wheel while coasting
  float maxSteerAngle = 30.0f;      // degrees at a standstill
  float highSpeedSteerAngle = 10.0f;  // degrees at the maximum speed
  float steerSpeed = 120.0f;        // degrees per second the wheels turn
  float uprightTorque = 4.0f;       // 1/s²: how hard the body is rolled back upright
  float skidSlip = 1.0f;            // tyre slip above which a wheel marks the road

  // The steer angle now (degrees).
  [[nodiscard]] float steerAngle() const { return steerAngle_; }
  [[nodiscard]] int groundedWheels() const;
  // A wheel slid in the last frame (what leaves skid marks and squeals).
  [[nodiscard]] bool sliding() const { return sliding_; }
  // The steer angle the driver gets at this speed with full lock.
  [[nodiscard]] float steerLimit() const;

  void update() override;

  static void reflect(TypeBuilder<CarController>& t);

 protected:
  void drive(Rigidbody& body, float dt) override;

 private:
  bool sliding_ = false;
  void keepUpright(Rigidbody& body);
  void markSkids();

  float steerAngle_ = 0.0f;
};

}  // namespace bv::kits
