/*
 * Forwards capsule movement and state queries to Physics and its world. settings_ holds the
 * dimensions and limits whether or not a controller exists there; controller_ is the handle to it,
 * and the queries return plain defaults while that handle is empty. simpleMove adds gravity on top
 * of a move, carrying fallSpeed_ from one call to the next.
 */
#include "platform/physics/character_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace bv {

CollisionFlags CharacterController::move(Vector3 motion) {
  return Physics::of(*this).move(*this, motion);
}

bool CharacterController::simpleMove(Vector3 speed) {
  Physics& physics = Physics::of(*this);
  float dt = runtime().time().deltaTime();
  // On ground one step of gravity keeps contact; in the air the fall speeds up.
  float g = physics.gravity().y * dt;
  // With gravity -10 and a frame of 0.02 s, g is -0.2: grounded calls use -0.2 each time, while
  // airborne ones build up -0.2, -0.4, -0.6. Touching ground drops the built-up speed.
  fallSpeed_ = isGrounded() ? g : fallSpeed_ + g;
  // fallSpeed_ is a velocity but the move takes a distance, hence the second factor of dt: -0.2
  // becomes -0.004 for this frame.
  physics.move(*this, Vector3{speed.x, fallSpeed_, speed.z} * dt);
  // Asked again because the move may have landed the capsule or carried it off an edge since the
  // test above.
  return isGrounded();
}

bool CharacterController::isGrounded() const {
  return controller_ && Physics::of(*this).world().isGrounded(controller_);
}

CollisionFlags CharacterController::collisionFlags() const {
  return controller_ ? Physics::of(*this).world().collisionFlags(controller_)
                     : CollisionFlags::None;
}

Vector3 CharacterController::velocity() const {
  return controller_ ? Physics::of(*this).world().controllerVelocity(controller_) : Vector3{};
}

// The value is stored even without a controller; only an existing one has to be told of the
// change.
#define BV_CONTROLLER_SETTER(Name, field, Type)                   \
  void CharacterController::Name(Type v) {                        \
    settings_.field = v;                                          \
    if (controller_) Physics::of(*this).controllerChanged(*this); \
  }
BV_CONTROLLER_SETTER(setHeight, height, float)
BV_CONTROLLER_SETTER(setRadius, radius, float)
BV_CONTROLLER_SETTER(setCenter, center, Vector3)
BV_CONTROLLER_SETTER(setSlopeLimit, slopeLimit, float)
BV_CONTROLLER_SETTER(setStepOffset, stepOffset, float)
BV_CONTROLLER_SETTER(setSkinWidth, skinWidth, float)
BV_CONTROLLER_SETTER(setMinMoveDistance, minMoveDistance, float)
#undef BV_CONTROLLER_SETTER

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  using C = CharacterController;
  t.property<float>("height", &C::height, &C::setHeight)
      .property<float>("radius", &C::radius, &C::setRadius)
      .property<Vector3>("center", &C::center, &C::setCenter)
      .property<float>("slopeLimit", &C::slopeLimit, &C::setSlopeLimit)
      .property<float>("stepOffset", &C::stepOffset, &C::setStepOffset)
      .property<float>("skinWidth", &C::skinWidth, &C::setSkinWidth)
      .property<float>("minMoveDistance", &C::minMoveDistance, &C::setMinMoveDistance);
}

}  // namespace bv
