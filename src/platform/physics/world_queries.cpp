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
  // An infinite maxDistance is accepted and cut to kMaxQueryDistance below. The outputs are usable
  // only when this returns true, since callers pass length uninitialised.
  if (!finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
  unit = direction.normalized();
  if (unit.sqrMagnitude() == 0.0f) return false;
  length = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

// Rays up to this long (look-aheads, ground probes, line-of-sight checks across a street) walk
// the broadphase trees testing each node against the segment's bounding box: over a few
// metres that prunes as well as the engine's slab test, at a fraction of its cost per node.
constexpr float kShortRayLength = 4.0f;

// Hands walk each object whose box may meet the segment; the exact ray test is left to walk. The
// box around a diagonal segment covers more than the segment, which adds candidates but loses
// none.
void walkSegment(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                 btBroadphaseRayCallback& walk) {
  // Compares squared lengths, 16 for the limit of 4, to avoid a square root.
  if (from.distance2(to) > kShortRayLength * kShortRayLength) {
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, walk);
    return;
  }
  // The two ends can be in any order on each axis: (3, 0, 0) to (1, 0, 2) gives lo (1, 0, 0) and
  // hi (3, 0, 2).
  btVector3 lo = from;
  btVector3 hi = from;
  lo.setMin(to);
  hi.setMax(to);
  // Kept between calls so its memory is reused, with one stack for each thread. walk.process()
  // must not start another short walk on the same thread, because that would clear the stack in
  // use.
  thread_local std::vector<const btDbvtNode*> stack;
  // Bullet keeps moving and settled objects in two separate trees, and both have to be searched.
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      const btVector3& mins = node->volume.Mins();
      const btVector3& maxs = node->volume.Maxs();
      // The comparisons are strict, so boxes that only touch still count. A segment along an axis
      // has a box with no thickness and depends on this.
      if (mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() ||
          maxs.y() < lo.y() || maxs.z() < lo.z())
        continue;
      // Children and data share storage in a node, so the kind must be checked before either is
      // read.
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else {
        walk.process(static_cast<const btBroadphaseProxy*>(node->data));
      }
    }
  }
}

// Gathers candidates without filtering them; overlapSphere() does that afterwards. The pointers
// are borrowed from the broadphase.
struct AabbCollector final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

}  // namespace

// UseGlobal defers to the world's queriesHitTriggers setting. The other fields keep their
// defaults, so public queries exclude no body and ignore the layer matrix.
QueryFilter PhysicsWorld::Impl::makeFilter(std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) const {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return f;
}

// First, coarse filter for an engine object. A body stands for all its child colliders and passes
// if any of their layers fits, so callers still need colliderPasses() for the child they hit. The
// user pointer check rejects objects that do not belong to this world.
bool PhysicsWorld::Impl::objectMayPass(const btCollisionObject* object,
                                       const QueryFilter& f) const {
  if (!object || object == f.excludeObject || object->getUserPointer() != this) return false;
  auto index = static_cast<std::uint32_t>(object->getUserIndex());
  if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
    // The index is unsigned before it is widened, so the default excludeBody of -1 matches no
    // body.
    if (static_cast<std::int64_t>(index) == f.excludeBody) return false;
    const BodyRecord* b = bodies.atIndex(index);
    if (!b || (b->layerBits & f.layerMask) == 0) return false;
    // With layerBits 0b0110 and a matrix row of 0b0100 the body passes, although its child on
    // layer 1 does not collide.
    return f.collideWithLayer < 0 || (b->layerBits & layerMatrix[f.collideWithLayer]) != 0;
  }
  const ColliderRecord* c = colliders.atIndex(index);
  return c && colliderPasses(*c, f);
}

// Exact filter for one collider. Each test can only reject, so a collider has to satisfy all of
// them.
bool PhysicsWorld::Impl::colliderPasses(const ColliderRecord& c, const QueryFilter& f) const {
  if (!c.enabled || ((f.layerMask >> c.layer) & 1u) == 0) return false;
  // solidOnly wins over hitTriggers, so controller sweeps skip triggers whatever the other flag
  // says.
  if (c.isTrigger && (!f.hitTriggers || f.solidOnly)) return false;
  if (f.collideWithLayer >= 0 && !layersCollide(f.collideWithLayer, c.layer)) return false;
  // A trigger attached to a body is an engine object of its own and does not go through the body
  // check in objectMayPass(), so the exclusion is repeated here.
  if (f.excludeBody >= 0 && c.body.valid() && c.body.index == f.excludeBody) return false;
  return true;
}

// Copies ids and values rather than a pointer to the record, because records may move in their
// slot map.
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
  // The last argument is false to track only the nearest hit; raycastAll() passes true to collect
  // them all.
  RayWalk walk(*this, f, from, toBt(unit), length, false);
  walkSegment(broadphase, from, toBt(origin + unit * length), walk);
  if (!walk.closest) return std::nullopt;
  float distance = walk.closest->distance;
  // The hit point is rebuilt from the distance along the unit direction, so it lies on the ray.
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
  walkSegment(impl_->broadphase, from, toBt(origin + unit * length), walk);
  // Hits arrive in tree order, which says nothing about distance. Equal distances are ordered by
  // serial so that the result does not depend on the tree's layout.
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
  // Guards the division below: a line whose ends nearly coincide has no usable direction and
  // reports no hit.
  if (length <= 1e-6f) return std::nullopt;
  // The line's own length is the maximum distance, so nothing beyond its end is reported.
  return raycast(from, delta / length, length, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
  // A zero, negative or non-finite radius falls back to a plain ray instead of failing.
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
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hit) return std::nullopt;
  // The distance is how far the sphere's centre travels before contact, not how far away the
  // contact point is. A fraction of 0.25 over a length of 8 gives 2.
  return impl_->makeHit(*callback.hit, fromBt(callback.point), fromBt(callback.normal),
                        callback.m_closestHitFraction * length);
}

// Works in two stages: the broadphase returns objects whose boxes meet the sphere's box, then each
// collider is measured exactly. A radius of 0 is allowed and tests a single point.
std::vector<ColliderId> PhysicsWorld::overlapSphere(Vector3 center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
  std::vector<ColliderId> out;
  if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) return out;
  Impl& m = *impl_;
  QueryFilter f = m.makeFilter(layerMask, triggers);
  AabbCollector candidates;
  btVector3 c = toBt(center);
  btVector3 extent(radius, radius, radius);
  // The box reaches past the sphere at its corners, so this finds a superset that the distance
  // test below narrows down.
  m.broadphase.aabbTest(c - extent, c + extent, candidates);

  std::vector<const ColliderRecord*> found;
  auto test = [&](const ColliderRecord* record) {
    if (!record || !m.colliderPasses(*record, f)) return;
    btTransform t = m.shapeWorldTransform(*record);
    // Measuring in the shape's own frame avoids transforming the shape itself.
    btVector3 local = t.invXform(c);
    // Squared lengths again avoid a root, and a gap of exactly the radius counts: for radius 0.5
    // the limit is 0.25.
    if ((closestPointLocal(record->scaled, local) - local).length2() <= radius * radius)
      found.push_back(record);
  };
  for (const btCollisionObject* object : candidates.objects) {
    if (!m.objectMayPass(object, f)) continue;
    if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
      // No null check is needed, because objectMayPass() has already found a body record at this
      // index.
      const BodyRecord* b = m.bodies.atIndex(static_cast<std::uint32_t>(object->getUserIndex()));
      // One engine object holds all the solid colliders of a body, so each child is filtered and
      // measured separately and several can be reported.
      for (ColliderId id : b->children) test(m.colliders.get(id));
    } else {
      test(m.resolve(object, -1));
    }
  }
  // Sorting by serial gives a repeatable order that does not depend on how the broadphase trees
  // are arranged.
  std::sort(found.begin(), found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  out.reserve(found.size());
  for (const ColliderRecord* r : found) out.push_back(r->id);
  return out;
}

}  // namespace bv::physics
