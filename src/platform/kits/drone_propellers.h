#pragma once
// DronePropellerSet: the drone kit's propeller spin. A game component derived from it calls
// its steps: `setUpPropellers` once (finds the drone in the parents when none is set),
// then each frame `rotationInputs` (the common spin from the sticks: idle with them
// released, faster to climb or lean) and `rotationDifferentials` (each propeller a little
// faster or slower so the drone could lean and turn, then spun about its local up axis,
// neighbours in opposite directions). Propellers are listed front left, front right,
// rear left, rear right; extra ones take the common spin.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace bv::kits {

class DroneController;

class DronePropellerSet : public Behaviour {
  BV_COMPONENT(DronePropellerSet, Behaviour)
 public:
  std::vector<Ref<Transform>> propellers;
  Ref<DroneController> drone;
  float idleSpeed = 900.0f;  // degrees per second
  float maxSpeed = 3600.0f;
  float differential = 0.2f;  // share of the common spin that leaning and turning add

  void setUpPropellers();
  void rotationInputs();
  void rotationDifferentials();

  [[nodiscard]] float commonSpeed() const { return common_; }
  // Each propeller's spin in the last step, degrees per second.
  [[nodiscard]] const std::vector<float>& speeds() const { return speeds_; }

  static void reflect(TypeBuilder<DronePropellerSet>& t);

 private:
  float common_ = 0.0f;
  std::vector<float> speeds_;
};

}  // namespace bv::kits
