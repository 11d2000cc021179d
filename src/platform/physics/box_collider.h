/*
 * A box-shaped Collider: it keeps size and center in its own frame, a unit cube by default, and
 * hands them to the base class through shape().
 */
#pragma once
#include "platform/physics/collider.h"

namespace bv {

class BoxCollider final : public Collider {
  BV_COMPONENT(BoxCollider, Collider)
 public:
  Vector3 size() const { return size_; }
  void setSize(Vector3 size);
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  static void reflect(TypeBuilder<BoxCollider>& t);

 protected:
  physics::ShapeDesc shape() const override { return physics::ShapeDesc::box(size_, center_); }

 private:
  Vector3 size_{1, 1, 1};
  Vector3 center_;
};

}  // namespace bv
