/*
 * Derives the whole camera pose afresh on each update from the two angles, the distance and the
 * target's current position, so nothing accumulates and a changed field takes effect on the next
 * update.
 */
#include "vehicles/drag_mouse_orbit_for_boat.h"

#include "platform/core/reflect.h"

namespace bv {

void DragMouseOrbitForBoat::SetTarget(Ref<GameObject> boat) {
  target = boat ? Ref<Transform>(&boat->transform()) : Ref<Transform>();
}

void DragMouseOrbitForBoat::update() {
  if (!target) return;
  Quaternion rotation = Quaternion::euler(-xRot, yRot, 0.0f);
  Vector3 centre = target->position();
  // With both angles 0 the rotation is the identity, so the camera sits at centre + (0, 0,
  // distance), on the target's +z side.
  transform().setPosition(centre + rotation * Vector3{0.0f, 0.0f, distance});
  transform().lookAt(centre, Vector3::up());
}

void DragMouseOrbitForBoat::reflect(TypeBuilder<DragMouseOrbitForBoat>& t) {
  t.field("xRot", &DragMouseOrbitForBoat::xRot)
      .field("yRot", &DragMouseOrbitForBoat::yRot)
      .field("distance", &DragMouseOrbitForBoat::distance)
      .field("target", &DragMouseOrbitForBoat::target)
      .method("SetTarget", &DragMouseOrbitForBoat::SetTarget);
}

}  // namespace bv
