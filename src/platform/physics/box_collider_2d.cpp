/*
 * Enters the box into Physics when enabled and takes it out when disabled, and registers its plain
 * fields by name.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"

namespace bv {

void BoxCollider2D::onEnable() {
  Physics::of(*this).add(*this);
}
void BoxCollider2D::onDisable() {
  Physics::of(*this).remove(*this);
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
  t.field("size", &BoxCollider2D::size)
      .field("offset", &BoxCollider2D::offset)
      .field("isTrigger", &BoxCollider2D::isTrigger);
}

Transform* RaycastHit2D::transform() const {
  // The reference is resolved once and tested, so an empty hit yields null instead of a
  // dereference.
  BoxCollider2D* c = collider.get();
  return c ? &c->transform() : nullptr;
}

}  // namespace bv
