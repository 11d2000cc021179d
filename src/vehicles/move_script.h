#pragma once
// MoveScript: moves a marker with the arrow keys: a press of left, right, up or down makes
// that target the current point, and the marker travels towards it at 5 units per second.

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace bv {

class MoveScript : public Behaviour {
  BV_COMPONENT(MoveScript, Behaviour)
 public:
  static constexpr float kSpeed = 5.0f;

  Ref<Transform> cube;
  Ref<Transform> left;
  Ref<Transform> right;
  Ref<Transform> up;
  Ref<Transform> down;

  Ref<Transform> currentPoint;

  void update() override;

  static void reflect(TypeBuilder<MoveScript>& t);
};

}  // namespace bv
