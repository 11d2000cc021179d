/*
 * Registers the 3D and 2D physics components with the reflection system, one registerType call for
 * each. A new component needs its header and its own line here, or this function leaves it
 * unregistered.
 */
#include "platform/physics/register_physics_types.h"

#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace bv::physics {

void registerPhysicsTypes() {
  registerType<BoxCollider>();
  registerType<SphereCollider>();
  registerType<CapsuleCollider>();
  registerType<CharacterController>();
  registerType<WheelCollider>();
  registerType<Rigidbody>();
  registerType<BoxCollider2D>();
}

}  // namespace bv::physics
