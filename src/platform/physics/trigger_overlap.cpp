/*
 * Measures the signed gap between two collision shapes in closed form, negative when they overlap.
 * Spheres and capsules are reduced to a segment with a radius, so any pair of them becomes one
 * segment distance less both radii. A sphere against a box is solved in the box's frame instead.
 * Other pairs give no value, and the caller has to measure them another way.
 */
#include "platform/physics/trigger_overlap.h"

#include <algorithm>
#include <cmath>

namespace bv::physics {

namespace {

// A sphere or a capsule as a segment (a point for a sphere) swept by a radius.
struct Swept {
  btVector3 p0, p1;
  float radius;
};

Swept sweptOf(const btCollisionShape& shape, const btTransform& t) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const auto& s = static_cast<const btSphereShape&>(shape);
    return {t.getOrigin(), t.getOrigin(), s.getRadius()};
  }
  const auto& c = static_cast<const btCapsuleShape&>(shape);
  // The half height covers only the straight part; the round caps come from the radius.
  btVector3 axis = t.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
  return {t.getOrigin() - axis, t.getOrigin() + axis, c.getRadius()};
}

// Squared distance between segments p0-p1 and q0-q1 (either may be a point).
float segmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                              const btVector3& q1) {
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  constexpr float kTiny = 1e-12f;
  float s = 0.0f, t = 0.0f;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = d1.dot(d2), denom = a * e - b * b;
      // Closest point on the first line to the second, clamped to the segment. Parallel segments
      // have a denominator near zero; any start will do there, so s is 0 and the steps below
      // settle t.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t falls off the second segment it is pinned to that end, and s must be solved again
      // for that end point.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// A sphere against a box: the box's inner part grown by its margin.
float sphereBoxDistance(const Swept& sphere, const btBoxShape& box, const btTransform& t) {
  const btVector3 p = t.invXform(sphere.p0);
  const btVector3& h = box.getHalfExtentsWithoutMargin();
  const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                    std::clamp(p.z(), -h.z(), h.z()));
  const float outside = (p - q).length();
  const float reach = sphere.radius + box.getMargin();
  // With half extent 1, margin 0.04 and radius 0.5, a centre at x = 2 on the axis gives 1 - 0.54 =
  // 0.46; one at x = 0.8 gives -0.2 - 0.54 = -0.74.
  if (outside > 0.0f) return outside - reach;
  // The centre is inside the inner box: how far it would have to travel to leave it.
  const float depth = std::min({h.x() - std::fabs(p.x()), h.y() - std::fabs(p.y()), h.z() - std::fabs(p.z())});
  return -depth - reach;
}

bool swept(int type) { return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE; }

}  // namespace

// True for both shapes does not promise a distance: a box with a box or a capsule still yields
// none.
bool analyticShape(const btCollisionShape& shape) {
  return swept(shape.getShapeType()) || shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

std::optional<float> analyticDistance(const btCollisionShape& a, const btTransform& ta,
                                      const btCollisionShape& b, const btTransform& tb) {
  const int typeA = a.getShapeType(), typeB = b.getShapeType();
  if (swept(typeA) && swept(typeB)) {
    const Swept sa = sweptOf(a, ta), sb = sweptOf(b, tb);
    return std::sqrt(segmentSegmentDistance2(sa.p0, sa.p1, sb.p0, sb.p1)) - sa.radius - sb.radius;
  }
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return sphereBoxDistance(sweptOf(a, ta), static_cast<const btBoxShape&>(b), tb);
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return sphereBoxDistance(sweptOf(b, tb), static_cast<const btBoxShape&>(a), ta);
  return std::nullopt;
}

}  // namespace bv::physics
