/*
 * Each setter stores its value and then calls shapeChanged, so a box already in the physics world
 * picks it up; reflected writes use the same setters.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/reflect.h"

namespace bv {

void BoxCollider::setSize(Vector3 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider::setCenter(Vector3 center) {
  center_ = center;
  shapeChanged();
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.property<Vector3>("size", &BoxCollider::size, &BoxCollider::setSize)
      .property<Vector3>("center", &BoxCollider::center, &BoxCollider::setCenter);
}

}  // namespace bv
