// Ray, line and sphere casts and sphere overlaps.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/finite_checks.h"
#include "platform/physics/query_callbacks.h"

namespace bv::physics {

namespace {


// Normalised direction and clamped length, or nothing for a ray that cannot hit.
bool prepareRay(Vector3 direction, float maxDistance, Vector3& unit, float& length) {
  // The negated comparison turns away zero and negative lengths, while positive infinity gets
  // through and is cut to a finite length below. On false, `unit` and `length` may be unset, so
  // callers must not read them.
  if (!finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
  unit = direction.normalized();
  // A zero unit vector would leave the ray with nowhere to go, so the cast counts as a miss.
  if (unit.sqrMagnitude() == 0.0f) return false;
  length = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

// Whether a box may touch the segment from `from` to `to`: first the segment's own box (which
// prunes well for short rays), then the slab test (which prunes long ones).
struct SegmentTest {
  // `inverse` holds one over each component of the unit direction, so the slab test's values are
  // distances along the segment, in the same units as `length`.
  btVector3 lo, hi, from, inverse;
  float length;
  SegmentTest(const btVector3& f, const btVector3& t) : lo(f), hi(f), from(f) {
    lo.setMin(t);
    hi.setMax(t);
    btVector3 d = t - f;
    length = d.length();
    btVector3 unit = length > 0.0f ? d / length : btVector3(0, 0, 0);
    // A zero component gets a huge finite number rather than infinity, because infinity times zero
    // is NaN when the start lies exactly on a box plane. With slab 1 to 3 and start 1, near is 0
    // and far is huge, so that axis sets no limit.
    for (int i = 0; i < 3; ++i) inverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
  }
  bool touches(const btVector3& mins, const btVector3& maxs) const {
    // The comparisons are strict, so boxes that merely share a face still count as touching. This
    // also settles axes along which the segment does not move, where the slab test alone says
    // little.
    if (mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() ||
        maxs.y() < lo.y() || maxs.z() < lo.z())
      return false;
    float t0 = 0.0f, t1 = length;
    for (int a = 0; a < 3; ++a) {
      float near = (mins[a] - from[a]) * inverse[a];
      float far = (maxs[a] - from[a]) * inverse[a];
      // Going in the negative direction, the box's upper plane is met first. From 10 towards a
      // slab of 2 to 4, near comes out as 8 and far as 6, and the swap restores entry before exit.
      if (near > far) std::swap(near, far);
      t0 = std::max(t0, near);
      t1 = std::min(t1, far);
      // The slack grows with the length because rounding does too: at length 100 it is about 0.01.
      // It errs towards letting a box through, which costs an extra candidate, whereas a wrong
      // rejection would lose a hit.
      if (t0 > t1 + 1e-4f * (1.0f + length)) return false;
    }
    return true;
  }
};

// Body triggers and controllers are also objects of kind Collider, so the record's placement
// decides. The caller must know the object belongs to this world, since the user indices mean
// nothing otherwise.
bool isStaticCollider(const PhysicsWorld::Impl& impl, const btCollisionObject* object) {
  if (static_cast<ObjectKind>(object->getUserIndex2()) != ObjectKind::Collider) return false;
  const ColliderRecord* c = impl.resolve(object, -1);
  return c && c->placement == Placement::Static;
}


struct AabbCollector final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

}  // namespace

// Rebuilds lazily: each half runs only when its flag is up, so repeated queries between changes
// cost two tests. It must run before anything reads the static tree, `restingMovers` or
// `moverCount`.
void PhysicsWorld::Impl::refreshQueryStructures() {
  if (staticsChanged) {
    staticsChanged = false;
    std::vector<StaticTree::Item> items;
    colliders.forEach([&](ColliderId, const ColliderRecord& c) {
      if (c.placement != Placement::Static || !c.object) return;
      const btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
      if (!proxy) return;
      StaticTree::Item item;
      for (int a = 0; a < 3; ++a) {
        item.lo[a] = proxy->m_aabbMin[a];
        item.hi[a] = proxy->m_aabbMax[a];
      }
      // The tree keeps a raw pointer to an object the record owns. Whoever removes or replaces a
      // static object has to raise `staticsChanged` before the next query.
      item.object = c.object.get();
      items.push_back(item);
    });
    staticTree.build(std::move(items));
  }
  // The broadphase shifts proxies to its resting set while stepping, so the flag has to be raised
  // after each step. Otherwise an object that has just come to rest would be in neither the moving
  // set nor this list.
  if (restingMoversStale) {
    restingMoversStale = false;
    restingMovers.clear();
    moverCount = 0;
    auto resting = [](const btCollisionObject* o) {
      // The downcast holds because this world's broadphase is a btDbvtBroadphase. It marks proxies
      // in its resting set with the stage value STAGECOUNT.
      const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
      return proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT;
    };
    bodies.forEach([&](BodyId id, const BodyRecord& b) {
      // Counts moving and resting bodies alike, since zero makes forEachMovingProxy skip its whole
      // walk. A world array index below zero means the body is out of the world.
      if (b.rigid && b.rigid->getWorldArrayIndex() >= 0) ++moverCount;
      if (b.rigid && resting(b.rigid.get())) restingMovers.push_back({true, id.index, id.generation});
    });
    colliders.forEach([&](ColliderId id, const ColliderRecord& c) {
      const bool mover = c.placement == Placement::BodyTrigger || c.placement == Placement::Controller;
      if (mover && c.object) ++moverCount;
      if (mover && c.object && resting(c.object.get()))
        restingMovers.push_back({false, id.index, id.generation});
    });
  }
}

// The mover's proxy while it is still among the resting ones; a mover that moved since is in
// the moving set, one that left the world has none.
const btBroadphaseProxy* PhysicsWorld::Impl::proxyOf(const Mover& mover) const {
  const btCollisionObject* object = nullptr;
  if (mover.body) {
    const BodyRecord* b = bodies.get(BodyId{mover.index, mover.generation});
    object = b ? b->rigid.get() : nullptr;
  } else {
    const ColliderRecord* c = colliders.get(ColliderId{mover.index, mover.generation});
    object = c ? c->object.get() : nullptr;
  }
  if (!object || object->getWorldArrayIndex() < 0) return nullptr;
  const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
  // The stage is checked again because a mover that has moved since the listing is already found
  // in the moving tree, and returning it here would visit it twice.
  return proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT ? proxy : nullptr;
}

// The moving objects whose boxes pass `touches`: the broadphase's set of moving proxies
// (what changed in the last steps; its few static colliders are the static tree's), then the
// movers at rest listed after the step.
template <class Touches, class Visit>
void forEachMovingProxy(const PhysicsWorld::Impl& impl, Touches&& touches, Visit&& visit) {
  // Without a single moving object the broadphase holds only static colliders.
  if (impl.moverCount == 0) return;
  // Kept between calls to spare an allocation per query. `visit` and `touches` must not start
  // another walk of the same instantiation on this thread, as that would clear the stack under
  // this one.
  thread_local std::vector<const btDbvtNode*> stack;
  const btDbvt& tree = impl.broadphase.m_sets[0];
  if (tree.m_root) {
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      // A node's volume encloses its children's, so one failed test drops the whole subtree.
      if (!touches(node->volume.Mins(), node->volume.Maxs())) continue;
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Static colliders come from the static tree as well, so visiting them here would report
      // them twice. The user pointer is compared first because only this world's objects carry
      // user indices that can be resolved.
      if (object->getUserPointer() == &impl && isStaticCollider(impl, object)) continue;
      visit(proxy);
    }
  }
  for (const PhysicsWorld::Impl::Mover& mover : impl.restingMovers) {
    const btBroadphaseProxy* proxy = impl.proxyOf(mover);
    if (proxy && touches(proxy->m_aabbMin, proxy->m_aabbMax)) visit(proxy);
  }
}

void PhysicsWorld::Impl::walkMovers(const btVector3& from, const btVector3& to,
                                    btBroadphaseRayCallback& walk) const {
  // The result of `process` is dropped, so the callback cannot end the walk early.
  const SegmentTest segment(from, to);
  forEachMovingProxy(
      *this, [&](const btVector3& mins, const btVector3& maxs) { return segment.touches(mins, maxs); },
      [&](const btBroadphaseProxy* proxy) { walk.process(proxy); });
}

void PhysicsWorld::Impl::moversInBox(const btVector3& lo, const btVector3& hi,
                                     std::vector<const btCollisionObject*>& out) const {
  forEachMovingProxy(
      *this,
      [&](const btVector3& mins, const btVector3& maxs) {
        return !(mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() ||
                 maxs.y() < lo.y() || maxs.z() < lo.z());
      },
      [&](const btBroadphaseProxy* proxy) {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      });
}

namespace {

// Every candidate of a ray: the static tree's, nearest first, then the moving objects'.
void walkAll(PhysicsWorld::Impl& impl, RayWalk& walk, const btVector3& from, const btVector3& unit,
             float length) {
  // Both walks read what this refreshes, so it comes first. Movers go before the static tree so
  // that a hit on one can already shorten the static walk.
  impl.refreshQueryStructures();
  impl.walkMovers(from, from + unit * length, walk);
  // The last lambda gives the tree its current limit. With a closest hit at 4 on a ray of 100 the
  // limit is 4; when all hits are wanted, or none is found yet, it stays at 100.
  impl.staticTree.ray(
      from, unit, length,
      [&](const StaticTree::Item& item) {
        if (!impl.objectMayPass(item.object, walk.filter)) return;
        if (const ColliderRecord* c = impl.resolve(item.object, -1)) walk.test(*c, item.object->getWorldTransform());
      },
      [&] { return walk.all || !walk.closest ? length : walk.closest->distance; });
}

}  // namespace

QueryFilter PhysicsWorld::Impl::makeFilter(std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) const {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return f;
}

bool PhysicsWorld::Impl::objectMayPass(const btCollisionObject* object,
                                       const QueryFilter& f) const {
  // The user pointer has to match before the user indices are used, as another owner's indices
  // could point at an unrelated slot.
  if (!object || object == f.excludeObject || object->getUserPointer() != this) return false;
  auto index = static_cast<std::uint32_t>(object->getUserIndex());
  if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
    // The index is unsigned before it is widened to 64 bits, so it cannot equal -1, the value for
    // no excluded body.
    if (static_cast<std::int64_t>(index) == f.excludeBody) return false;
    const BodyRecord* b = bodies.atIndex(index);
    // For a body this is only a coarse test: one child in a wanted layer is enough. Children in
    // layers 0 and 3 give bits 9, which pass a mask of 8, so the layer 0 child still has to be
    // turned away by colliderPasses.
    if (!b || (b->layerBits & f.layerMask) == 0) return false;
    return f.collideWithLayer < 0 || (b->layerBits & layerMatrix[f.collideWithLayer]) != 0;
  }
  const ColliderRecord* c = colliders.atIndex(index);
  return c && colliderPasses(*c, f);
}

bool PhysicsWorld::Impl::colliderPasses(const ColliderRecord& c, const QueryFilter& f) const {
  if (!c.enabled || ((f.layerMask >> c.layer) & 1u) == 0) return false;
  // `solidOnly` overrides `hitTriggers`, so a filter with both set still skips triggers.
  if (c.isTrigger && (!f.hitTriggers || f.solidOnly)) return false;
  if (f.collideWithLayer >= 0 && !layersCollide(f.collideWithLayer, c.layer)) return false;
  // Compares through the record, so a trigger that is its own engine object is excluded along with
  // the body it belongs to.
  if (f.excludeBody >= 0 && c.body.valid() && c.body.index == f.excludeBody) return false;
  return true;
}

RaycastHit PhysicsWorld::Impl::makeHit(const ColliderRecord& c, Vector3 point, Vector3 normal,
                                       float distance) const {
  RaycastHit hit;
  hit.collider = c.id;
  hit.body = c.body;
  hit.user = c.user;
  hit.point = point;
  hit.normal = normal.normalized();
  hit.distance = distance;
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::Impl::rayClosest(Vector3 origin, Vector3 direction,
                                                         float maxDistance, const QueryFilter& f) {
  Vector3 unit;
  float length;
  if (!finite(origin) || !prepareRay(direction, maxDistance, unit, length)) return std::nullopt;
  btVector3 from = toBt(origin);
  // The final false asks for the closest hit only; raycastAll passes true and reads `hits`
  // instead.
  RayWalk walk(*this, f, from, toBt(unit), length, false);
  walkAll(*this, walk, from, toBt(unit), length);
  if (!walk.closest) return std::nullopt;
  float distance = walk.closest->distance;
  return makeHit(*walk.closest->collider, origin + unit * distance, fromBt(walk.closest->normal),
                 distance);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) const {
  return impl_->rayClosest(origin, direction, maxDistance, impl_->makeFilter(layerMask, triggers));
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
  std::vector<RaycastHit> out;
  Vector3 unit;
  float length;
  if (!finite(origin) || !prepareRay(direction, maxDistance, unit, length)) return out;
  QueryFilter f = impl_->makeFilter(layerMask, triggers);
  btVector3 from = toBt(origin);
  RayWalk walk(*impl_, f, from, toBt(unit), length, true);
  walkAll(*impl_, walk, from, toBt(unit), length);
  // Equal distances are ordered by serial, so the result does not depend on the order of the
  // walks. Hits at 2 with serials 9 and 4 come out as 4, then 9.
  std::sort(walk.hits.begin(), walk.hits.end(), [](const auto& a, const auto& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->serial < b.collider->serial;
  });
  out.reserve(walk.hits.size());
  for (const auto& h : walk.hits)
    out.push_back(
        impl_->makeHit(*h.collider, origin + unit * h.distance, fromBt(h.normal), h.distance));
  return out;
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vector3 from, Vector3 to, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
  if (!finite(from) || !finite(to)) return std::nullopt;
  Vector3 delta = to - from;
  float length = delta.magnitude();
  // Endpoints this close give no dependable direction, and the division below needs a length above
  // zero.
  if (length <= 1e-6f) return std::nullopt;
  return raycast(from, delta / length, length, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
  // A radius that makes no sphere turns the cast into a plain ray with the same filter.
  if (!std::isfinite(radius) || radius <= 0.0f)
    return raycast(origin, direction, maxDistance, layerMask, triggers);
  Vector3 unit;
  float length;
  if (!finite(origin) || !prepareRay(direction, maxDistance, unit, length)) return std::nullopt;
  QueryFilter f = impl_->makeFilter(layerMask, triggers);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * length));
  ClosestSweep callback(*impl_, f);
  // This sweeps the engine's own world rather than the static tree and mover lists, so no refresh
  // is needed beforehand.
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hit) return std::nullopt;
  // The fraction covers the whole sweep, so 0.25 of a length of 20 is a distance of 5. That is how
  // far the sphere's centre travelled, not the distance from the origin to the contact point.
  return impl_->makeHit(*callback.hit, fromBt(callback.point), fromBt(callback.normal),
                        callback.m_closestHitFraction * length);
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vector3 center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
  std::vector<ColliderId> out;
  // Radius zero is allowed and asks which shapes contain or touch the point.
  if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) return out;
  Impl& m = *impl_;
  QueryFilter f = m.makeFilter(layerMask, triggers);
  AabbCollector candidates;
  btVector3 c = toBt(center);
  btVector3 extent(radius, radius, radius);
  m.refreshQueryStructures();
  // The cube around the sphere only gathers candidates; one near a corner may still be out of
  // reach and is dropped by the distance test.
  m.moversInBox(c - extent, c + extent, candidates.objects);
  m.staticTree.box(c - extent, c + extent,
                   [&](const StaticTree::Item& item) { candidates.objects.push_back(item.object); });

  std::vector<const ColliderRecord*> found;
  auto test = [&](const ColliderRecord* record) {
    if (!record || !m.colliderPasses(*record, f)) return;
    btTransform t = m.shapeWorldTransform(*record);
    btVector3 local = t.invXform(c);
    // Comparing squares avoids a root, and a shape exactly at the radius counts: an offset of 3
    // and 4 gives 25, which passes for radius 5.
    if ((closestPointLocal(record->scaled, local) - local).length2() <= radius * radius)
      found.push_back(record);
  };
  for (const btCollisionObject* object : candidates.objects) {
    if (!m.objectMayPass(object, f)) continue;
    if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
      const BodyRecord* b = m.bodies.atIndex(static_cast<std::uint32_t>(object->getUserIndex()));
      // `b` cannot be null here, since objectMayPass has just found the same slot. It walks
      // `children` rather than `attached` because the body's triggers are separate objects and
      // arrive as candidates of their own.
      for (ColliderId id : b->children) test(m.colliders.get(id));
    } else {
      test(m.resolve(object, -1));
    }
  }
  // Candidates arrive in tree order, which can change as objects move, so sorting by serial keeps
  // the result stable.
  std::sort(found.begin(), found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  out.reserve(found.size());
  for (const ColliderRecord* r : found) out.push_back(r->id);
  return out;
}

}  // namespace bv::physics
