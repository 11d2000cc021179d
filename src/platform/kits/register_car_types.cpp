/*
 * Passes the six component types of the car kit to registerType in one plain sequence; a component
 * added to the kit needs its own line here too.
 */
#include "platform/kits/register_car_types.h"

#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_boat_controller.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/car_sounds.h"
#include "platform/kits/skidmarks_manager.h"

namespace bv::kits {

void registerCarKitTypes() {
  registerType<CarController>();
  registerType<BoatController>();
  registerType<CarAIDriver>();
  registerType<VehicleCamera>();
  registerType<SkidmarksManager>();
  registerType<CarSounds>();
}

}  // namespace bv::kits
