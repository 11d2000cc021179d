// After each step: which collider pairs touch, compared with the step before.
//
// Reported pairs: triggers (either side a trigger) when at least one side moves (a body,
// kinematic or dynamic, or a controller); solid pairs when at least one side is a dynamic
// body. Both sides' layers must collide. A pair stops when its colliders part, when either
// is disabled or destroyed, or when it no longer qualifies; the exit then arrives with the
// next step's events.

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/physics/world_impl.h"

namespace bv::physics {

namespace {

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const noexcept {
    std::uint64_t h = k.a * 0x9E3779B97F4A7C15ull;
    h ^= k.b + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (k.trigger ? 0x5851F42D4C957F2Dull : 0));
  }
};

bool byKey(const Touch& x, const Touch& y) {
  return x.key < y.key;
}

}  // namespace

void PhysicsWorld::Impl::collectContacts() {
  std::vector<Touch>& now = scratchTouches;
  now.clear();
  std::unordered_map<PairKey, std::size_t, PairKeyHash> index;

  auto wasTouching = [&](const PairKey& key) {
    Touch probe;
    probe.key = key;
    return std::binary_search(touching.begin(), touching.end(), probe, byKey);
  };
  auto velocityOf = [&](const ColliderRecord& c) -> Vector3 {
    if (const ControllerRecord* ctrl = controllers.get(c.controller)) return ctrl->velocity;
    const BodyRecord* b = bodies.get(c.body);
    if (!b) return {};
    return fromBt(b->kinematic ? b->rigid->getLinearVelocity() : b->preStepVelocity);
  };

  // Trigger objects stand alone (never compound children), so their manifolds are theirs.
  auto isTriggerObject = [&](const btCollisionObject* o) {
    if (static_cast<ObjectKind>(o->getUserIndex2()) != ObjectKind::Collider) return false;
    const ColliderRecord* c = resolve(o, -1);
    return c && c->isTrigger;
  };

  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // Nothing pushes on a trigger pair, so its points need not persist: read this step's and
    // drop them, and the next step's narrowphase finds the overlap afresh. A kept point would
    // hold its first normal while a shape passes through, and stay deep after the shapes part
    // for as long as their broadphase bounds still overlap.
    struct ClearAfter {
      btPersistentManifold* manifold;
      ~ClearAfter() {
        if (manifold) manifold->clearManifold();
      }
    } clearAfter{isTriggerObject(o0) || isTriggerObject(o1) ? manifold : nullptr};
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = manifold->getContactPoint(j);
      float distance = p.getDistance();
      if (distance > kContactKeepDistance) continue;
      const ColliderRecord* c0 = resolve(o0, p.m_index0);
      const ColliderRecord* c1 = resolve(o1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->body.valid() && c0->body == c1->body) continue;
      bool trigger = c0->isTrigger || c1->isTrigger;
      Mobility m0 = mobility(*c0);
      Mobility m1 = mobility(*c1);
      if (trigger ? (m0 == Mobility::Static && m1 == Mobility::Static)
                  : (m0 != Mobility::Dynamic && m1 != Mobility::Dynamic))
        continue;
      if (!layersCollide(c0->layer, c1->layer)) continue;

      bool swapped = c1->serial < c0->serial;
      const ColliderRecord& a = swapped ? *c1 : *c0;
      const ColliderRecord& b = swapped ? *c0 : *c1;
      PairKey key{a.serial, b.serial, trigger};
      // A solid contact also starts when the solver pushed on it while still apart (it
      // stops bodies short of surfaces), so the enter carries the impact velocity.
      float enter = trigger ? kTriggerEnterDistance : kCollisionEnterDistance;
      bool pushed = !trigger && p.getAppliedImpulse() > 0.0f;
      if (distance > enter && !pushed && !wasTouching(key)) continue;

      auto [slot, inserted] = index.try_emplace(key, now.size());
      if (inserted) {
        Touch t;
        t.key = key;
        t.deepest = std::numeric_limits<float>::max();
        t.data.a = a.id;
        t.data.b = b.id;
        t.data.userA = a.user;
        t.data.userB = b.user;
        t.data.bodyA = a.body;
        t.data.bodyB = b.body;
        if (!trigger) t.data.relativeVelocity = velocityOf(a) - velocityOf(b);
        now.push_back(t);
      }
      if (trigger) continue;
      Touch& t = now[slot->second];
      t.data.impulse += p.getAppliedImpulse();
      if (distance < t.deepest) {
        t.deepest = distance;
        // Normal on b towards a; the engine's is on its second object towards the first.
        t.data.normal = fromBt(swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
        t.data.point = fromBt(swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
      }
    }
  }
  std::sort(now.begin(), now.end(), byKey);

  // Merge the two sorted lists into exits, enters and stays.
  std::vector<ContactEvent> enters;
  std::vector<ContactEvent> stays;
  auto emit = [](std::vector<ContactEvent>& out, const Touch& t, bool isTrigger, ContactKind trig,
                 ContactKind coll) {
    out.push_back(t.data);
    out.back().kind = isTrigger ? trig : coll;
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < touching.size() || j < now.size()) {
    if (j == now.size() || (i < touching.size() && touching[i].key < now[j].key)) {
      ContactEvent exit;
      const Touch& t = touching[i++];
      exit.a = t.data.a;
      exit.b = t.data.b;
      exit.userA = t.data.userA;
      exit.userB = t.data.userB;
      exit.bodyA = t.data.bodyA;
      exit.bodyB = t.data.bodyB;
      exit.kind = t.key.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit;
      events.push_back(exit);
    } else if (i == touching.size() || now[j].key < touching[i].key) {
      const Touch& t = now[j++];
      emit(enters, t, t.key.trigger, ContactKind::TriggerEnter, ContactKind::CollisionEnter);
    } else {
      const Touch& t = now[j++];
      ++i;
      emit(stays, t, t.key.trigger, ContactKind::TriggerStay, ContactKind::CollisionStay);
    }
  }
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  touching.swap(now);
}

}  // namespace bv::physics
