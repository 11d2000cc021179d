/*
 * Switches the AI driver and the vehicle controller found on the car or below it together,
 * skipping either one if absent, and registers that switch for reflection.
 */
#include "vehicles/ai_driven_car.h"

#include "platform/core/reflect.h"
#include "platform/kits/car_ai_driver.h"
#include "platform/kits/car_vehicle_controller.h"

namespace bv {

void AiDrivenCar::setDriving(bool driving) {
  if (auto* driver = gameObject().getComponentInChildren<kits::CarAIDriver>(true)) driver->setEnabled(driving);
  if (auto* car = gameObject().getComponentInChildren<kits::VehicleController>(true)) car->setEnabled(driving);
}

void AiDrivenCar::reflect(TypeBuilder<AiDrivenCar>& t) { t.method("setDriving", &AiDrivenCar::setDriving); }

}  // namespace bv
