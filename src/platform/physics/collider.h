#pragma once
// Collider: the base of the components that give an object a shape in the physics world.
// A collider on an object with a Rigidbody, or below one, moves with that body; any other
// collider is static. Disabling the collider (or its object) takes it out of the world;
// pairs it was in end with exit callbacks after the next step.
//
// Its layer is its object's layer; its pose and scale follow its transform at every
// fixed step (Physics::syncTransforms() does it at once).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"

namespace bv {

class Physics;

class Collider : public Behaviour {
  BV_COMPONENT(Collider, Behaviour)
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // The body it moves with, if any.
  Rigidbody* attachedRigidbody() const { return body_.get(); }
  // Nearest point of the collider to `point` (the point itself when inside). A collider
  // that is not in the world returns `point`.
  Vector3 closestPoint(Vector3 point) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<Collider>& t);

 protected:
  enum class Kind : unsigned char { Shape, Controller, Wheel };
  explicit Collider(Kind kind = Kind::Shape) : kind_(kind) {}

  // The shape in the collider's own frame, before its transform's scale.
  virtual physics::ShapeDesc shape() const = 0;
  // Subclasses call this when a shape field changes.
  void shapeChanged();

 private:
  friend class Physics;
  Kind kind_;
  bool isTrigger_ = false;

  // Kept by Physics.
  physics::ColliderId id_;
  Ref<Rigidbody> body_;
  std::uint32_t slot_ = UINT32_MAX;
  const Transform* syncedParent_ = nullptr;
  physics::Pose syncedPose_;
  Vector3 syncedScale_{1, 1, 1};
  int syncedLayer_ = 0;
  // Transform versions at the last sync (the collider's and its body's): unchanged, the pose
  // is not worked out again.
  std::uint32_t syncedVersion_ = UINT32_MAX;
  std::uint32_t syncedBodyVersion_ = UINT32_MAX;
  // Whether a behaviour here or on the body's object takes trigger contacts, as last told to
  // the world, and the component versions of the two objects it was worked out from.
  bool heard_ = true;
  const GameObject* heardBodyObject_ = nullptr;
  std::uint32_t heardVersion_ = UINT32_MAX;
  std::uint32_t heardBodyVersion_ = UINT32_MAX;
};

}  // namespace bv
