#pragma once
// BoatController: a vehicle of the car kit that floats instead of rolling. Each fixed step,
// every floater point below the water surface pushes the hull up in proportion to its depth
// (full weight share at `floatDepth`) and is slowed by the water; the hull's sideways
// slide is cancelled by the keel; the throttle pushes along the hull's forward axis and
// the steering turns it with a rudder torque that grows with speed. Out of the water
// (every floater dry) it has no thrust, no rudder and no drag of its own.

#include <vector>

#include "platform/kits/car_vehicle_controller.h"
#include "platform/math/vector3.h"

namespace bv::kits {

class BoatController : public VehicleController {
  BV_COMPONENT(BoatController, VehicleController)
 public:
  std::vector<Vector3> floaters{{-1, 0, 2}, {1, 0, 2}, {-1, 0, -2}, {1, 0, -2}};  // local
  float waterLevel = 0.0f;   // height of the water surface
  float floatDepth = 0.5f;   // depth at which a floater carries its share of the weight
  float buoyancy = 1.6f;     // weight shares carried at floatDepth (above 1 floats high)
  float waterDrag = 1.5f;    // per second, on each wet floater's velocity
  float keelGrip = 2.0f;     // per second, on the sideways speed
  float maxThrust = 12.0f;   // m/s² at full throttle
  float rudderTorque = 1.5f; // rad/s² at full lock and `rudderSpeed`
  float rudderSpeed = 8.0f;  // m/s at which the rudder reaches full effect

  // Floaters below the surface in the last step.
  [[nodiscard]] int wetFloaters() const { return wet_; }

  static void reflect(TypeBuilder<BoatController>& t);

 protected:
  void drive(Rigidbody& body, float dt) override;

 private:
  int wet_ = 0;
};

}  // namespace bv::kits
