/*
 * Places a camera on or behind a drone. The steps share the drone reference and the zoom:
 * pickDrone keeps the reference usable, scrollZoom changes the zoom, and cameraView turns both
 * into a pose. None of them runs by itself; a derived component has to call them.
 */
#include "platform/kits/drone_camera_rig.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/drone_controller.h"
#include "platform/math/mathf.h"

namespace bv::kits {

void DroneCameraRig::setUpCamera() {
  pickDrone();
  // scrollZoom returns early without its axis, so a starting zoom outside the limits has to be
  // clamped here.
  zoom = mathf::clamp(zoom, minZoom, maxZoom);
}

void DroneCameraRig::pickDrone() {
  if (drone && drone->isActiveAndEnabled()) return;
  // The reference changes only when a search succeeds, so a switched-off drone is kept while there
  // is no other to follow.
  if (auto* found = runtime().findObjectOfType<DroneController>()) drone = Ref<DroneController>(found);
}

void DroneCameraRig::scrollZoom() {
  auto& in = runtime().service<input::Input>();
  if (!in.hasAxis(zoomAxis)) return;
  // A positive axis value brings the camera closer: 0.1 at zoomSpeed 1 takes the zoom from 1 to
  // 0.9.
  zoom = mathf::clamp(zoom - in.getAxis(zoomAxis) * zoomSpeed, minZoom, maxZoom);
}

void DroneCameraRig::cameraView() {
  if (!drone) return;
  const Transform& target = drone->transform();
  if (firstPerson) {
    // First person copies the drone's full rotation, tilt included, with no smoothing.
    transform().setPositionAndRotation(target.transformPoint(firstPersonOffset), target.rotation());
    return;
  }
  // Only the heading turns the offset, so the camera does not swing as the drone tilts.
  Quaternion heading = Quaternion::euler(0.0f, drone->heading(), 0.0f);
  // At zoom 2 the default offset becomes 4 m up and 12 m back.
  Vector3 wanted = target.position() + heading * (thirdPersonOffset * zoom);
  float blend = 1.0f - std::exp(-followSpeed * runtime().time().deltaTime());
  transform().setPosition(Vector3::lerp(transform().position(), wanted, blend));
  transform().lookAt(target.position());
}

void DroneCameraRig::reflect(TypeBuilder<DroneCameraRig>& t) {
  t.field("drone", &DroneCameraRig::drone)
      .field("firstPerson", &DroneCameraRig::firstPerson)
      .field("thirdPersonOffset", &DroneCameraRig::thirdPersonOffset)
      .field("firstPersonOffset", &DroneCameraRig::firstPersonOffset)
      .field("zoom", &DroneCameraRig::zoom)
      .field("minZoom", &DroneCameraRig::minZoom)
      .field("maxZoom", &DroneCameraRig::maxZoom)
      .field("zoomSpeed", &DroneCameraRig::zoomSpeed)
      .field("followSpeed", &DroneCameraRig::followSpeed)
      .field("zoomAxis", &DroneCameraRig::zoomAxis)
      .method("switchView", &DroneCameraRig::switchView);
}

}  // namespace bv::kits
