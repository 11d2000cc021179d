#pragma once
// SeatedDriver: the figure at a vehicle's wheel shows only while someone drives it: an AI
// driver, or the player (the vehicle's body dynamic and not AI-driven). A parked car in the
// garage or at a level's start stands empty, and the driver appears as the player gets in.
// It switches its own renderer, so the object stays where the scene put it.

#include "platform/core/component.h"

namespace bv {

namespace kits {
class VehicleController;
}

class SeatedDriver : public Behaviour {
  BV_COMPONENT(SeatedDriver, Behaviour)
 public:
  void awake() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<SeatedDriver>& t);

 private:
  kits::VehicleController* vehicle_ = nullptr;
};

}  // namespace bv
