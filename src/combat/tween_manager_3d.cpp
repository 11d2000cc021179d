/*
 * Starts an object's entrance animation whenever it is enabled, placing it at its start state and
 * handing the movement to the Tweener service. Position and scale are independent and may run
 * together, sharing one duration. Enabling it again begins again from the start values.
 */
#include "combat/tween_manager_3d.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/tween/tweener.h"

namespace bv {

void TweenManager3D::onEnable() {
  auto& tweener = runtime().service<tween::Tweener>();
  Transform& self = transform();
  if (isPosition) {
    Vector3 now = self.localPosition();
    self.setLocalPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : now.z});
    // Read back after the jump to the start, so an unflagged axis has the same value at both ends:
    // with isX off and x at 3, the tween runs from 3 to 3.
    Vector3 from = self.localPosition();
    tweener.moveLocal(self, {isX ? endX : from.x, isY ? endY : from.y, isZ ? endZ : from.z},
                      duration, ease);
  }
  if (isScale) {
    self.setLocalScale(Vector3::one() * startScale);
    // The scale tween ends at 1 and is not given the ease field, which applies to the position
    // only.
    tweener.scaleTo(self, Vector3::one(), duration);
  }
}

void TweenManager3D::reflect(TypeBuilder<TweenManager3D>& t) {
  t.field("isScale", &TweenManager3D::isScale)
      .field("startScale", &TweenManager3D::startScale)
      .field("isPosition", &TweenManager3D::isPosition)
      .field("isX", &TweenManager3D::isX)
      .field("startX", &TweenManager3D::startX)
      .field("endX", &TweenManager3D::endX)
      .field("isY", &TweenManager3D::isY)
      .field("startY", &TweenManager3D::startY)
      .field("endY", &TweenManager3D::endY)
      .field("isZ", &TweenManager3D::isZ)
      .field("startZ", &TweenManager3D::startZ)
      .field("endZ", &TweenManager3D::endZ)
      .field("duration", &TweenManager3D::duration)
      .field("ease", &TweenManager3D::ease);
}

}  // namespace bv
