/*
 * A capsule-shaped Collider, by default 2 units tall with radius 0.5 along Y, whose description
 * shape() assembles from the current fields on each call.
 */
#pragma once
#include "platform/physics/collider.h"

namespace bv {

class CapsuleCollider final : public Collider {
  BV_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }  // end to end
  void setHeight(float height);
  int direction() const { return direction_; }  // 0 X, 1 Y, 2 Z
  void setDirection(int axis);
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  static void reflect(TypeBuilder<CapsuleCollider>& t);

 protected:
  physics::ShapeDesc shape() const override {
    // The cast does no checking of its own; it relies on setDirection keeping direction_ within 0
    // to 2.
    return physics::ShapeDesc::capsule(radius_, height_,
                                       static_cast<physics::CapsuleAxis>(direction_), center_);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vector3 center_;
};

}  // namespace bv
