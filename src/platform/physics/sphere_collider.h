/*
 * A sphere collider that keeps its radius and centre and describes them to the Collider base on
 * request.
 */
#pragma once
#include "platform/physics/collider.h"

namespace bv {

class SphereCollider final : public Collider {
  BV_COMPONENT(SphereCollider, Collider)
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  static void reflect(TypeBuilder<SphereCollider>& t);

 protected:
  // Built from the fields on each call, so there is no copy to update.
  physics::ShapeDesc shape() const override { return physics::ShapeDesc::sphere(radius_, center_); }

 private:
  float radius_ = 0.5f;
  Vector3 center_;
};

}  // namespace bv
