/*
 * Registers itself with the runtime in awake and runs an endless routine that swaps two cameras.
 * The car camera's own active state answers isCarCameraActive, so no separate flag has to be kept
 * in step.
 */
#include "vehicles/switch_main_cam.h"

#include "level/level_helpers.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

SwitchMainCam* SwitchMainCam::instance(Runtime& runtime) {
  return runtime.registeredInstance<SwitchMainCam>();
}

bool SwitchMainCam::isCarCameraActive() const { return level::isActive(carCam); }

void SwitchMainCam::awake() { runtime().registerInstance(this); }

void SwitchMainCam::start() { startRoutine(Alternate(), "Alternate"); }

Routine SwitchMainCam::Alternate() {
  for (;;) {
    co_await waitRealtime(kTurnSeconds);
    // The next camera goes on before the other goes off, so the swap does not pass through a state
    // with both off.
    level::setActive(bikeCam, true);
    level::setActive(carCam, false);
    co_await waitRealtime(kTurnSeconds);
    level::setActive(carCam, true);
    level::setActive(bikeCam, false);
  }
}

void SwitchMainCam::reflect(TypeBuilder<SwitchMainCam>& t) {
  t.field("carCam", &SwitchMainCam::carCam)
      .field("bikeCam", &SwitchMainCam::bikeCam)
      .method("Alternate", &SwitchMainCam::Alternate);
}

}  // namespace bv
