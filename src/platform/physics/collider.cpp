/*
 * Ties a collider's life to Physics: enabling adds it, disabling switches it off, and destruction
 * removes it. The setters always store their value and pass it on only when the collider has an id
 * and an object.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"

namespace bv {

void Collider::setTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (id_ && hasObject()) Physics::of(*this).world().setTrigger(id_, trigger);
}

Vector3 Collider::closestPoint(Vector3 point) const {
  if (!id_ || !hasObject()) return point;
  return Physics::of(*this).world().closestPoint(id_, point);
}

void Collider::shapeChanged() {
  // Subclass setters may run before the collider is in the world; the new fields then simply wait
  // to be read through shape().
  if (id_ && hasObject()) Physics::of(*this).shapeChanged(*this);
}

void Collider::onEnable() {
  Physics::of(*this).add(*this);
}
void Collider::onDisable() {
  Physics::of(*this).setEnabled(*this, false);
}
void Collider::onDestroy() {
  Physics::of(*this).remove(*this);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.property<bool>("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
}

}  // namespace bv
