#pragma once
// setWheelCollider: when the scene starts, every wheel collider below the object (switched
// off ones included) gets a suspension travel of 0.15.

#include "platform/core/component.h"

namespace bv {

class setWheelCollider : public Behaviour {
  BV_COMPONENT(setWheelCollider, Behaviour)
 public:
  static constexpr float kSuspensionDistance = 0.15f;

  void start() override;

  static void reflect(TypeBuilder<setWheelCollider>&) {}
};

}  // namespace bv
