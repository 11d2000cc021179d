/*
 * Hands the drone controller, camera rig and propeller set to registerType, one call for each
 * type.
 */
#include "platform/kits/register_drone_types.h"

#include "platform/kits/drone_camera_rig.h"
#include "platform/kits/drone_controller.h"
#include "platform/kits/drone_propellers.h"

namespace bv::kits {

void registerDroneKitTypes() {
  registerType<DroneController>();
  registerType<DroneCameraRig>();
  registerType<DronePropellerSet>();
}

}  // namespace bv::kits
