#pragma once
// DronePropelers: the drone kit's propellers as the level uses them: set up on creation,
// then each frame the rotation from the sticks followed by the differential rotation.

#include "platform/kits/drone_propellers.h"

namespace bv {

class DronePropelers : public kits::DronePropellerSet {
  BV_COMPONENT(DronePropelers, kits::DronePropellerSet)
 public:
  void awake() override { setUpPropellers(); }
  void update() override {
    rotationInputs();
    rotationDifferentials();
  }

  static void reflect(TypeBuilder<DronePropelers>&) {}
};

}  // namespace bv
