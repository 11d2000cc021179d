#pragma once
// VehicleCamera: the car kit's chase camera. Each late update it moves its object towards a
// point `distance` behind and `height` above its target car (behind along the car's
// level heading, so it does not swing with the body's pitch and roll) with a smoothing of
// `followSpeed` per second, and looks at the car `lookHeight` above its origin. The three
// lengths are a car's: for a target whose box collider is longer or shorter than a car's
// 4.2 m they grow or shrink with it (0.8 to 2.2 times), so a truck is not seen from inside and
// a bike not from afar. Without a target it stays where it is. `setTarget` places it at once, so a switch never shows a
// long glide from the last target.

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

  static constexpr float kCarLength = 4.2f;
  static constexpr float kNearest = 0.8f;
  static constexpr float kFarthest = 2.2f;

  void setTarget(GameObject* car);
  // How much further than for a car the camera stands from its target.
  [[nodiscard]] float sizeScale() const;
  // Where the camera settles behind the target.
  [[nodiscard]] Vector3 restingPosition() const;

  void lateUpdate() override;

  static void reflect(TypeBuilder<VehicleCamera>& t);

 private:
  void lookAtTarget();
};

}  // namespace bv::kits
