#pragma once
// DroneCameraRig: the drone kit's camera. A game component derived from it calls its steps:
// `setUpCamera` once (picks the drone, keeps the camera's field of view), `cameraView` and
// `scrollZoom` each fixed step, `pickDrone` each frame. The view is third person (behind
// and above the drone along its heading, `zoom` times `thirdPersonOffset`, looking at it)
// or first person (on the drone's nose, looking where it looks); `switchView` toggles it.
// The zoom follows the axis `zoomAxis` when the project configures it.

#include <string>

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace bv::kits {

class DroneController;

class DroneCameraRig : public Behaviour {
  BV_COMPONENT(DroneCameraRig, Behaviour)
 public:
  Ref<DroneController> drone;
  bool firstPerson = false;
  Vector3 thirdPersonOffset{0.0f, 2.0f, -6.0f};
  Vector3 firstPersonOffset{0.0f, 0.1f, 0.4f};
  float zoom = 1.0f;
  float minZoom = 0.5f;
  float maxZoom = 3.0f;
  float zoomSpeed = 1.0f;
  float followSpeed = 8.0f;  // per second, third person
  std::string zoomAxis = "Mouse ScrollWheel";

  void setUpCamera();
  void cameraView();
  void scrollZoom();
  // Keeps following the drone it has; picks the first active drone when that one is gone
  // or switched off.
  void pickDrone();
  void switchView() { firstPerson = !firstPerson; }

  static void reflect(TypeBuilder<DroneCameraRig>& t);
};

}  // namespace bv::kits
