#pragma once
// DragMouseOrbitForBoat: holds the camera on a fixed orbit around a target (the boat on show
// in the selection screen): each frame at `distance` from it along the rotation of the two
// orbit angles, looking at it with world up. Without a target it stays put.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bv {

class DragMouseOrbitForBoat : public Behaviour {
  BV_COMPONENT(DragMouseOrbitForBoat, Behaviour)
 public:
  float xRot = 0.0f;
  float yRot = 0.0f;
  float distance = 5.0f;
  Ref<Transform> target;

  // The boat screen's message: orbit this boat from now on (none: stay put).
  void SetTarget(Ref<GameObject> boat);

  void update() override;

  static void reflect(TypeBuilder<DragMouseOrbitForBoat>& t);
};

}  // namespace bv
