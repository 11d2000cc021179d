/*
 * Collects what a ray or a swept convex shape meets in the Bullet world and maps it back to
 * collider records. RayWalk takes candidate objects from the broadphase and runs its own shape
 * tests, while ClosestSweep lets Bullet do the geometry and judges each contact it reports. Both
 * hold references to the world's Impl and to the filter, so neither may outlive them. Results
 * build up in their members, so an instance serves one query.
 */
#pragma once
// Engine query callbacks that apply our filter: object level first (cheap, before any
// shape test), then collider level for compound children.

#include <optional>
#include <vector>

#include "platform/physics/world_impl.h"

namespace bv::physics {

// Bullet reports the child of a compound in m_triangleIndex; -1 stands for no child, the value
// RayWalk also passes to resolve.
inline int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// Walks the broadphase along a ray and tests our primitives exactly; the engine's generic
// convex ray cast drifts by millimetres to centimetres on large boxes.
struct RayWalk final : btBroadphaseRayCallback {
  struct Hit {
    const ColliderRecord* collider;
    float distance;
    btVector3 normal;
  };

  // `dir` must have unit length, since rayLocal's distances are compared with `length` directly.
  RayWalk(const PhysicsWorld::Impl& impl, const QueryFilter& filter, const btVector3& from,
          const btVector3& dir, float length, bool all)
      : impl(impl), filter(filter), from(from), dir(dir), length(length), all(all) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!impl.objectMayPass(object, filter)) return true;
    if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
      const BodyRecord* b = impl.bodies.atIndex(static_cast<std::uint32_t>(object->getUserIndex()));
      const btTransform& t = object->getWorldTransform();
      // Child i of the compound and children[i] must be the same collider: one gives the pose, the
      // other the record.
      for (std::size_t i = 0; i < b->children.size(); ++i)
        test(*impl.colliders.get(b->children[i]),
             t * b->compound->getChildTransform(static_cast<int>(i)));
    } else if (const ColliderRecord* c = impl.resolve(object, -1)) {
      test(*c, object->getWorldTransform());
    }
    return true;
  }

  void test(const ColliderRecord& c, const btTransform& t) {
    if (!impl.colliderPasses(c, filter)) return;
    const btMatrix3x3& basis = t.getBasis();
    btVector3 localFrom = t.invXform(from);
    // The transpose undoes the rotation and keeps the length at 1, so local distances equal world
    // distances.
    btVector3 localDir = basis.transpose() * dir;
    // Once a closest hit exists, farther shapes fail early; equal distances still pass and reach
    // the tie-break.
    float reach = all || !closest ? length : closest->distance;
    float distance;
    btVector3 normal;
    if (!rayLocal(c.scaled, localFrom, localDir, reach, distance, normal)) return;
    Hit hit{&c, distance, basis * normal};
    // With `all`, hits stay in broadphase order, unsorted. Otherwise equal distances go to the
    // lower serial, so the result does not depend on visiting order.
    if (all) {
      hits.push_back(hit);
    } else if (!closest || distance < closest->distance ||
               (distance == closest->distance && c.serial < closest->collider->serial)) {
      closest = hit;
    }
  }

  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  btVector3 from;
  btVector3 dir;
  float length;
  bool all;
  std::optional<Hit> closest;
  std::vector<Hit> hits;
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  ClosestSweep(const PhysicsWorld::Impl& impl, const QueryFilter& filter)
      : impl(impl), filter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl.objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    // Shapes the sweep starts inside report fraction 0; casts skip them.
    if (skipStartOverlap && r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    const ColliderRecord* c =
        impl.resolve(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
    // Returning the unchanged fraction drops this contact without shortening the sweep, so shapes
    // behind it can still be found.
    if (!c || !impl.colliderPasses(*c, filter)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the motion leaves or grazes do not stop it.
    if (opposingOnly && n.dot(direction) > -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = c;
    normal = n;
    point = r.m_hitPointLocal;  // world space for sweeps
    return r.m_hitFraction;
  }

  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  bool skipStartOverlap = true;
  bool opposingOnly = false;
  // Needed when opposingOnly is set: left at zero, the dot product is 0 and every contact is
  // skipped.
  btVector3 direction{0, 0, 0};
  const ColliderRecord* hit = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

}  // namespace bv::physics
