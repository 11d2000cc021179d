/*
 * Each setter stores one dimension and then calls shapeChanged to pass it on to the physics world;
 * reflected writes go through the same setters, so they get the same treatment.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace bv {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // shape() casts this value to an axis, so it has to stay within 0 to 2: 5 is stored as 2 and -1
  // as 0.
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

void CapsuleCollider::setCenter(Vector3 center) {
  center_ = center;
  shapeChanged();
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property<float>("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)
      .property<Vector3>("center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
}

}  // namespace bv
