/*
 * Resolves what was touched through the collider reference. Collision's accessors dereference it
 * directly, while RaycastHit's test it first, since a ray that hits nothing is an ordinary result.
 */
#include "platform/physics/collision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace bv {

GameObject& Collision::gameObject() const {
  return collider->gameObject();
}
Transform& Collision::transform() const {
  return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  // Null as well when the collider is there but has no body attached.
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace bv
