#pragma once
// DroneCamera: the drone kit's camera as the level uses it: set up on creation, its view
// and scroll-zoom steps each physics step, its pick-the-drone step each frame.

#include "platform/kits/drone_camera_rig.h"

namespace bv {

class DroneCamera : public kits::DroneCameraRig {
  BV_COMPONENT(DroneCamera, kits::DroneCameraRig)
 public:
  void awake() override { setUpCamera(); }
  void fixedUpdate() override {
    cameraView();
    scrollZoom();
  }
  void update() override { pickDrone(); }

  static void reflect(TypeBuilder<DroneCamera>&) {}
};

}  // namespace bv
