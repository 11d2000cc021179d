/*
 * Computes a spin speed for each propeller from the drone's stick values and turns the propeller
 * transforms by it. Setup comes first, then each frame the common speed is worked out before the
 * per-propeller step, which scales `common_` and stores the results in `speeds_`.
 */
#include "platform/kits/drone_propellers.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/drone_controller.h"
#include "platform/math/mathf.h"

namespace bv::kits {

void DronePropellerSet::setUpPropellers() {
  if (!drone) drone = Ref<DroneController>(getComponentInParent<DroneController>(true));
  common_ = idleSpeed;
  speeds_.assign(propellers.size(), idleSpeed);
}

void DronePropellerSet::rotationInputs() {
  float demand = 0.0f;
  // Without a drone the demand stays 0 and the spin idles. With pitch and roll at zero, lift -1
  // gives demand 0 (900 by default), lift 0 gives 0.5 (2250) and lift 1 gives 1 (3600).
  if (drone) {
    demand = 0.5f + 0.5f * drone->lift + 0.25f * (std::fabs(drone->pitch) + std::fabs(drone->roll));
  }
  common_ = mathf::lerp(idleSpeed, maxSpeed, mathf::clamp01(demand));
}

void DronePropellerSet::rotationDifferentials() {
  // The list may have changed size since setup, and the loop indexes both vectors together.
  speeds_.resize(propellers.size(), common_);
  float pitch = drone ? drone->pitch : 0.0f;
  float roll = drone ? drone->roll : 0.0f;
  float yaw = drone ? drone->yaw : 0.0f;
  float dt = runtime().time().deltaTime();
  for (size_t i = 0; i < propellers.size(); ++i) {
    float scale = 1.0f;
    if (i < 4) {
      float front = i < 2 ? 1.0f : -1.0f;
      float left = i % 2 == 0 ? 1.0f : -1.0f;
      // The diagonal pair 0 and 3 shares one sign. Full pitch at differential 0.2 scales the front
      // pair to 0.8 and the rear to 1.2.
      float clockwise = (i == 0 || i == 3) ? 1.0f : -1.0f;
      // Leaning forward speeds the rear, leaning right the left; turning speeds one pair.
      scale += differential * (-front * pitch + left * roll + clockwise * yaw);
    }
    // Stored even for an empty slot, so `speeds_` keeps the same indices as `propellers`.
    speeds_[i] = common_ * scale;
    if (!propellers[i]) continue;
    float direction = (i == 0 || i == 3) ? 1.0f : -1.0f;
    propellers[i]->rotate(Vector3::up(), direction * speeds_[i] * dt, Space::Self);
  }
}

void DronePropellerSet::reflect(TypeBuilder<DronePropellerSet>& t) {
  t.field("propellers", &DronePropellerSet::propellers)
      .field("drone", &DronePropellerSet::drone)
      .field("idleSpeed", &DronePropellerSet::idleSpeed)
      .field("maxSpeed", &DronePropellerSet::maxSpeed)
      .field("differential", &DronePropellerSet::differential);
}

}  // namespace bv::kits
