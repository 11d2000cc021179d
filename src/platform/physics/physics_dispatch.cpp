// Contact callbacks after each step.

#include <string>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bv {

namespace {

using physics::ContactEvent;
using physics::ContactKind;

bool isTrigger(ContactKind k) {
  return k == ContactKind::TriggerEnter || k == ContactKind::TriggerStay ||
         k == ContactKind::TriggerExit;
}

const char* callbackName(ContactKind k) {
  switch (k) {
    case ContactKind::TriggerEnter:
      return "onTriggerEnter";
    case ContactKind::TriggerStay:
      return "onTriggerStay";
    case ContactKind::TriggerExit:
      return "onTriggerExit";
    case ContactKind::CollisionEnter:
      return "onCollisionEnter";
    case ContactKind::CollisionStay:
      return "onCollisionStay";
    case ContactKind::CollisionExit:
      return "onCollisionExit";
  }
  return "";
}

void call(Behaviour& b, ContactKind k, Collider& other, const Collision& collision) {
  switch (k) {
    case ContactKind::TriggerEnter:
      b.onTriggerEnter(other);
      break;
    case ContactKind::TriggerStay:
      b.onTriggerStay(other);
      break;
    case ContactKind::TriggerExit:
      b.onTriggerExit(other);
      break;
    case ContactKind::CollisionEnter:
      b.onCollisionEnter(collision);
      break;
    case ContactKind::CollisionStay:
      b.onCollisionStay(collision);
      break;
    case ContactKind::CollisionExit:
      b.onCollisionExit(collision);
      break;
  }
}

// Every behaviour of the object that has a callback of this kind, enabled or not (a disabled
// script may want to wake up on a contact), taken before any of them runs. Behaviours with
// only the empty defaults are left out: the call would do nothing (a Stay goes only to the
// behaviours that override that very callback).
std::uint32_t callbackBitFor(ContactKind kind) {
  return kind == ContactKind::TriggerStay     ? kCallsTriggerStay
         : kind == ContactKind::CollisionStay ? kCallsCollisionStay
         : isTrigger(kind)                    ? kCallsTriggerContacts
                                              : kCallsCollisionContacts;
}

bool hasCallback(const GameObject& object, std::uint32_t wanted) {
  for (const auto& c : object.components()) {
    if (c->typeInfo().callbacks & wanted) return true;
  }
  return false;
}

void deliver(Runtime& runtime, GameObject& object, ContactKind kind, const Ref<Collider>& other,
             const Collision& collision, std::vector<Ref<Behaviour>>& receivers) {
  if (!object.activeInHierarchy()) return;
  const std::uint32_t wanted = callbackBitFor(kind);
  receivers.clear();
  for (const auto& c : object.components()) {
    // The bit is set only for behaviour types, so the cast below is safe.
    if (!(c->typeInfo().callbacks & wanted)) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    if (!b->destroyed()) receivers.emplace_back(b);
  }
  for (const Ref<Behaviour>& ref : receivers) {
    Behaviour* b = ref.get();
    Collider* o = other.get();
    if (!o) return;  // destroyed by an earlier callback
    if (!b || !object.activeInHierarchy()) continue;
    runtime.guarded(*b, callbackName(kind), [&] { call(*b, kind, *o, collision); });
  }
}

}  // namespace

void Physics::dispatch() {
  std::span<const ContactEvent> span = world_.contactEvents();
  if (span.empty()) return;
  // Reused: callbacks cannot start another dispatch.
  std::vector<ContactEvent>& events = dispatching_;
  events.assign(span.begin(), span.end());
  std::vector<Ref<Behaviour>>& receivers = receivers_;
  auto lookup = [&](physics::ColliderId id, std::uint64_t user) -> Ref<Collider> {
    Collider* c = colliders_.at(user);
    return c && c->id_ == id ? Ref<Collider>(c) : Ref<Collider>();
  };
  for (const ContactEvent& e : events) {
    Ref<Collider> a = lookup(e.a, e.userA);
    Ref<Collider> b = lookup(e.b, e.userB);
    bool trigger = isTrigger(e.kind);
    bool exit = e.kind == ContactKind::TriggerExit || e.kind == ContactKind::CollisionExit;
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? a : b;
      const Ref<Collider>& other = side == 0 ? b : a;
      if (!self || !other) continue;  // a destroyed side neither hears nor is heard of
      GameObject& own = self->gameObject();
      // Most touching pairs of a crowd have no one to hear their Stay: nothing to build.
      const std::uint32_t wanted = callbackBitFor(e.kind);
      const Rigidbody* owner = self->attachedRigidbody();
      if (!hasCallback(own, wanted) && !(owner && hasCallback(owner->gameObject(), wanted))) continue;
      Collision collision;
      if (!trigger) {
        // The world's pair data is a's view relative to b: flip it for b.
        float sign = side == 0 ? 1.0f : -1.0f;
        Vector3 normal = e.normal * sign;  // from the other towards this side
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = e.relativeVelocity * -sign;
        collision.impulse = normal * e.impulse;
        if (!exit) collision.contacts.push_back({e.point, normal, self, other});
      }
      deliver(runtime_, own, e.kind, other, collision, receivers);
      Rigidbody* body = self ? self->attachedRigidbody() : nullptr;
      if (body && &body->gameObject() != &own)
        deliver(runtime_, body->gameObject(), e.kind, other, collision, receivers);
    }
  }
  receivers.clear();
}

}  // namespace bv
