#pragma once
// CharacterController: an upright capsule moved only by move(), sliding along what it
// meets, climbing steps up to stepOffset and slopes up to slopeLimit (details in
// docs/physics.md). The capsule keeps skinWidth away from what it touches. It never moves
// with a Rigidbody; triggers see it, and dynamic bodies collide with it.
//
// Its transform's position is the controller's position: moving the transform teleports
// the controller (taken up by the next move() or fixed step). height, radius and center
// scale with the transform's scale; the capsule does not turn with the transform.

#include "platform/physics/collider.h"

namespace bv {

class CharacterController final : public Collider {
  BV_COMPONENT(CharacterController, Collider)
 public:
  CharacterController() : Collider(Kind::Controller) {}

  // Moves by `motion` (world units, this frame) and returns where it touched something.
  CollisionFlags move(Vector3 motion);
  // Walks at `speed` (its y ignored) for this frame with gravity added; true when grounded.
  bool simpleMove(Vector3 speed);

  bool isGrounded() const;
  CollisionFlags collisionFlags() const;
  Vector3 velocity() const;  // what the last move achieved, per second

  float height() const { return settings_.height; }
  void setHeight(float v);
  float radius() const { return settings_.radius; }
  void setRadius(float v);
  Vector3 center() const { return settings_.center; }
  void setCenter(Vector3 v);
  float slopeLimit() const { return settings_.slopeLimit; }
  void setSlopeLimit(float degrees);
  float stepOffset() const { return settings_.stepOffset; }
  void setStepOffset(float v);
  float skinWidth() const { return settings_.skinWidth; }
  void setSkinWidth(float v);
  float minMoveDistance() const { return settings_.minMoveDistance; }
  void setMinMoveDistance(float v);

  static void reflect(TypeBuilder<CharacterController>& t);

 protected:
  physics::ShapeDesc shape() const override {
    return physics::ShapeDesc::capsule(settings_.radius, settings_.height, physics::CapsuleAxis::Y,
                                       settings_.center);
  }

 private:
  friend class Physics;
  physics::ControllerSettings settings_{2.0f, 0.5f, Vector3{0, 0, 0}, 45.0f, 0.3f, 0.08f, 0.001f};
  physics::ControllerId controller_;
  Vector3 syncedPosition_;
  float fallSpeed_ = 0.0f;  // simpleMove's gravity
};

}  // namespace bv
