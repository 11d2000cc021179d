#pragma once
// Turns the player's body left and right from the horizontal look axis, with a lower
// sensitivity while aiming, within limits relative to the facing at start (±90° in play mode 2,
// where the player stands on a vehicle). On a ladder the body faces the ladder instead. Escape
// toggles a stop that shows the cursor.

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace bv {

class playerrotate : public Behaviour {
  BV_COMPONENT(playerrotate, Behaviour)
 public:
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float aimSens = 0.1f;
  float normalSens = 6.0f;
  bool climbing = false;
  Vector3 ladderforward;

  float rotationX = 0.0f;  // the accumulated turn (yaw), degrees
  bool stop = false;

  void start() override;
  void update() override;
  void onApplicationQuit() override;

  static void reflect(TypeBuilder<playerrotate>& t);

 private:
  float sensitivityX_ = 6.0f;
  Quaternion originalRotation_;
  Quaternion ladderrotation_;
};

}  // namespace bv
