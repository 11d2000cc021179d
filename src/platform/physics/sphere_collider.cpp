/*
 * Stores the sphere's radius and centre and tells the Collider base of each change. The field is
 * set before shapeChanged(), because shape() reads the fields.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/reflect.h"

namespace bv {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void SphereCollider::setCenter(Vector3 center) {
  center_ = center;
  shapeChanged();
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.property<float>("radius", &SphereCollider::radius, &SphereCollider::setRadius)
      .property<Vector3>("center", &SphereCollider::center, &SphereCollider::setCenter);
}

}  // namespace bv
