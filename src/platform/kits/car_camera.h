#pragma once
// VehicleCamera: the car kit's chase camera. Each late update it moves its object towards a
// point `distance` behind and `height` above its target car (behind along the car's
// level heading, so it does not swing with the body's pitch and roll) with a smoothing of
// `followSpeed` per second, and looks at the car `lookHeight` above its origin. Without a
// target it stays where it is. `setTarget` places it at once, so a switch never shows a
// long glide from the last target. A target longer than `longVehicle` (its box collider, a
// truck or a long boat) is followed from further back and higher up in proportion, so it
// does not fill the view.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv::kits {

class VehicleCamera : public Behaviour {
  BV_COMPONENT(VehicleCamera, Behaviour)
 public:
  Ref<GameObject> targetCar;
  float distance = 7.0f;
  float height = 2.5f;
  float lookHeight = 1.0f;
  float followSpeed = 6.0f;
  float longVehicle = 5.0f;  // m

  void setTarget(GameObject* car);
  // Where the camera settles behind the target.
  [[nodiscard]] Vector3 restingPosition() const;

  void lateUpdate() override;

  static void reflect(TypeBuilder<VehicleCamera>& t);

 private:
  void lookAtTarget();
  // The target's length over `longVehicle`, at least 1.
  [[nodiscard]] float sizeScale() const;
};

}  // namespace bv::kits
