/*
 * Looks up the vehicle controller above the figure once in awake, then sets the renderers after
 * each frame's updates from that vehicle's state.
 */
#include "vehicles/seated_driver.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/kits/car_vehicle_controller.h"
#include "platform/render/renderer.h"

namespace bv {

void SeatedDriver::reflect(TypeBuilder<SeatedDriver>&) {}

void SeatedDriver::awake() {
  vehicle_ = getComponentInParent<kits::VehicleController>(true);
}

void SeatedDriver::lateUpdate() {
  // Without a controller, driven is false and the figure stays hidden.
  const bool driven = vehicle_ && (vehicle_->aiDriven || vehicle_->playerDriven());
  for (auto* renderer : gameObject().getComponents<render::Renderer>()) {
    if (renderer->enabled() != driven) renderer->setEnabled(driven);
  }
}

}  // namespace bv
