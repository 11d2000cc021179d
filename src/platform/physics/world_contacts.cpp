// After each step: which collider pairs touch, compared with the step before.
//
// Reported pairs: triggers (either side a trigger) when at least one side moves (a body,
// kinematic or dynamic, or a controller); solid pairs when at least one side is a dynamic
// body. Both sides' layers must collide. A pair stops when its colliders part, when either
// is disabled or destroyed, or when it no longer qualifies; the exit then arrives with the
// next step's events.

#include <algorithm>

#include "platform/physics/trigger_overlap.h"

#include "platform/physics/world_impl.h"

namespace bv::physics {

namespace {

bool byKey(const Touch& x, const Touch& y) {
  return x.key < y.key;
}

bool byKeyThenOrder(const Touch& x, const Touch& y) {
  return x.key != y.key ? x.key < y.key : x.order < y.order;
}

// Calls visit(shape, world transform, child index) for each shape of the object: the
// children of a body's compound, or the object's own shape (child -1).
template <class Visit>
void forEachLeaf(const btCollisionObject& o, Visit&& visit) {
  const btCollisionShape* shape = o.getCollisionShape();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    visit(*shape, o.getWorldTransform(), -1);
    return;
  }
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    visit(*compound->getChildShape(i), o.getWorldTransform() * compound->getChildTransform(i), i);
}

bool closedForm(int typeA, int typeB) {
  const bool boxA = typeA == BOX_SHAPE_PROXYTYPE, boxB = typeB == BOX_SHAPE_PROXYTYPE;
  if (boxA && boxB) return false;
  if (boxA) return typeB == SPHERE_SHAPE_PROXYTYPE;
  if (boxB) return typeA == SPHERE_SHAPE_PROXYTYPE;
  return true;
}

}  // namespace

// Trigger objects stand alone (never compound children), so their manifolds are theirs.
bool PhysicsWorld::Impl::isTriggerObject(const btCollisionObject& o) const {
  if (static_cast<ObjectKind>(o.getUserIndex2()) != ObjectKind::Collider) return false;
  const ColliderRecord* c = resolve(&o, -1);
  return c && c->isTrigger;
}

// The same answers as the engine's near phase gives a trigger pair: nothing while neither
// side is awake, a compound's child only where its bounds meet the other object's, and a
// point wherever the shapes come within the pair's contact-breaking threshold.
bool PhysicsWorld::Impl::measureTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1,
                                            btCollisionDispatcher& dispatcher) {
  if (!analyticTriggers || (!isTriggerObject(o0) && !isTriggerObject(o1))) return false;
  bool supported = true;
  forEachLeaf(o0, [&](const btCollisionShape& a, const btTransform&, int) {
    forEachLeaf(o1, [&](const btCollisionShape& b, const btTransform&, int) {
      supported = supported && closedForm(a.getShapeType(), b.getShapeType());
    });
  });
  if (!supported) return false;
  if (!dispatcher.needsCollision(&o0, &o1)) return true;
  // The pair's threshold costs two bounds computations: worked out only for shapes apart.
  float threshold = -1.0f;
  auto pairThreshold = [&] {
    if (threshold < 0.0f)
      threshold = std::min(o0.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                           o1.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
    return threshold;
  };
  const bool compound = o0.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ||
                        o1.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
  btVector3 lo0, hi0, lo1, hi1;
  if (compound) {
    o0.getCollisionShape()->getAabb(o0.getWorldTransform(), lo0, hi0);
    o1.getCollisionShape()->getAabb(o1.getWorldTransform(), lo1, hi1);
  }
  forEachLeaf(o0, [&](const btCollisionShape& a, const btTransform& ta, int childA) {
    forEachLeaf(o1, [&](const btCollisionShape& b, const btTransform& tb, int childB) {
      // A compound's child is measured only where its own bounds meet the other object's.
      if (childA >= 0 || childB >= 0) {
        btVector3 lo, hi;
        (childA >= 0 ? a : b).getAabb(childA >= 0 ? ta : tb, lo, hi);
        if (!(childA >= 0 ? TestAabbAgainstAabb2(lo, hi, lo1, hi1) : TestAabbAgainstAabb2(lo, hi, lo0, hi0)))
          return;
      }
      const std::optional<float> distance = analyticDistance(a, ta, b, tb);
      // The engine's sphere pair makes a point only where the spheres meet.
      const bool spheres = a.getShapeType() == SPHERE_SHAPE_PROXYTYPE && b.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
      if (!distance || (*distance > 0.0f && (spheres || *distance > pairThreshold()))) return;
      triggerPoints.push_back({&o0, childA, &o1, childB, *distance});
    });
  });
  return true;
}

void PhysicsWorld::Impl::collectContacts() {
  std::vector<Touch>& now = scratchTouches;
  now.clear();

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

  // One contact point between two colliders, `p` the engine's point (none for a trigger pair
  // measured in closed form). Every point that counts becomes an entry of `now`; entries of
  // the same pair are merged below, in the order they came.
  auto addPoint = [&](const ColliderRecord* c0, const ColliderRecord* c1, float distance,
                      const btManifoldPoint* p) {
    if (distance > kContactKeepDistance) return;
    if (!c0 || !c1 || c0 == c1) return;
    if (c0->body.valid() && c0->body == c1->body) return;
    bool trigger = c0->isTrigger || c1->isTrigger;
    Mobility m0 = mobility(*c0);
    Mobility m1 = mobility(*c1);
    if (trigger ? (m0 == Mobility::Static && m1 == Mobility::Static)
                : (m0 != Mobility::Dynamic && m1 != Mobility::Dynamic))
      return;
    if (!layersCollide(c0->layer, c1->layer)) return;

    bool swapped = c1->serial < c0->serial;
    const ColliderRecord& a = swapped ? *c1 : *c0;
    const ColliderRecord& b = swapped ? *c0 : *c1;
    PairKey key{a.serial, b.serial, trigger};
    // A solid contact also starts when the solver pushed on it while still apart (it
    // stops bodies short of surfaces), so the enter carries the impact velocity.
    float enter = trigger ? kTriggerEnterDistance : kCollisionEnterDistance;
    bool pushed = !trigger && p && p->getAppliedImpulse() > 0.0f;
    if (distance > enter && !pushed && !wasTouching(key)) return;

    Touch t;
    t.key = key;
    t.order = static_cast<std::uint32_t>(now.size());
    t.deepest = distance;
    t.stayHeard = !trigger || a.hearsStay || b.hearsStay;
    t.data.a = a.id;
    t.data.b = b.id;
    t.data.userA = a.user;
    t.data.userB = b.user;
    t.data.bodyA = a.body;
    t.data.bodyB = b.body;
    if (!trigger) {
      t.data.relativeVelocity = velocityOf(a) - velocityOf(b);
      t.data.impulse = p->getAppliedImpulse();
      // Normal on b towards a; the engine's is on its second object towards the first.
      t.data.normal = fromBt(swapped ? -p->m_normalWorldOnB : p->m_normalWorldOnB);
      t.data.point = fromBt(swapped ? p->getPositionWorldOnA() : p->getPositionWorldOnB());
    }
    now.push_back(t);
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
    } clearAfter{isTriggerObject(*o0) || isTriggerObject(*o1) ? manifold : nullptr};
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = manifold->getContactPoint(j);
      addPoint(resolve(o0, p.m_index0), resolve(o1, p.m_index1), p.getDistance(), &p);
    }
  }
  for (const TriggerPoint& p : triggerPoints)
    addPoint(resolve(p.object0, p.child0), resolve(p.object1, p.child1), p.distance, nullptr);
  triggerPoints.clear();

  // One entry per pair: a solid pair's impulses summed in order, its point the deepest (the
  // first of equals).
  std::sort(now.begin(), now.end(), byKeyThenOrder);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < now.size(); ++k) {
    if (kept > 0 && now[kept - 1].key == now[k].key) {
      Touch& t = now[kept - 1];
      if (t.key.trigger) continue;
      t.data.impulse += now[k].data.impulse;
      if (now[k].deepest < t.deepest) {
        t.deepest = now[k].deepest;
        t.data.normal = now[k].data.normal;
        t.data.point = now[k].data.point;
      }
      continue;
    }
    now[kept++] = now[k];
  }
  now.resize(kept);

  // Merge the two sorted lists into exits, enters and stays. A trigger Stay that nobody
  // takes is not built.
  std::vector<ContactEvent>& enters = scratchEnters;
  std::vector<ContactEvent>& stays = scratchStays;
  enters.clear();
  stays.clear();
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
      if (t.stayHeard) emit(stays, t, t.key.trigger, ContactKind::TriggerStay, ContactKind::CollisionStay);
    }
  }
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  touching.swap(now);
}

}  // namespace bv::physics
