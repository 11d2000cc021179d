/*
 * Turns a collider description into scaled geometry and answers questions about it: the matching
 * Bullet shape, nearest point, volume and ray hit. validShape checks the raw numbers and
 * scaleShape then folds the scale in; the other functions work from the resulting ScaledShape.
 * They measure in a frame centred on the shape, so the caller applies ScaledShape::center through
 * that frame's pose. The size floors set in scaleShape are relied on later, where code divides by
 * the radius.
 */
#include "platform/physics/shape_geometry.h"

#include "platform/physics/finite_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bv::physics {

namespace {

// Smallest half extent or radius, so a zero size or scale still gives a solid with some thickness.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;


float component(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

// Negative sizes and scales pass, because scaleShape takes their absolute value. The direction
// must be 0 to 2, as it is used as an axis index.
bool validShape(const ShapeDesc& s) {
  return finite(s.center) && finite(s.size) && finite(s.scale) && std::isfinite(s.radius) &&
         std::isfinite(s.height) && static_cast<int>(s.direction) >= 0 &&
         static_cast<int>(s.direction) <= 2;
}

ScaledShape scaleShape(const ShapeDesc& s) {
  ScaledShape out;
  out.type = s.type;
  Vector3 scale{std::fabs(s.scale.x), std::fabs(s.scale.y), std::fabs(s.scale.z)};
  // The centre uses the signed scale, so a mirrored object mirrors the offset too, while sizes use
  // absolute values.
  Vector3 c = Vector3::scale(s.center, s.scale);
  out.center = btVector3(c.x, c.y, c.z);
  switch (s.type) {
    case ShapeType::Box: {
      Vector3 h =
          Vector3::scale(Vector3{std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z)},
                         scale) *
          0.5f;
      out.halfExtents = btVector3(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent),
                                  std::max(h.z, kMinExtent));
      break;
    }
    case ShapeType::Sphere:
      // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under scale (1,
      // 2, 3) gives 1.5.
      out.radius =
          std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      break;
    // Length follows the scale along the axis, and the radius the larger of the other two. With
    // radius 0.5, height 2, the y axis and scale (1, 2, 3), the radius is 1.5 and the half segment
    // 2 * 2 * 0.5 - 1.5 = 0.5. A height below twice the radius clamps the segment to 0, leaving a
    // sphere.
    case ShapeType::Capsule: {
      int axis = static_cast<int>(s.direction);
      float along = component(scale, axis);
      float across = std::max(component(scale, (axis + 1) % 3), component(scale, (axis + 2) % 3));
      out.axis = axis;
      out.radius = std::max(std::fabs(s.radius) * across, kMinExtent);
      out.halfSegment = std::max(0.0f, std::fabs(s.height) * along * 0.5f - out.radius);
      break;
    }
  }
  return out;
}

std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& s) {
  switch (s.type) {
    case ShapeType::Box: {
      auto box = std::make_unique<btBoxShape>(s.halfExtents);
      // The margin rounds edges inside the box; keep it small next to thin boxes.
      float smallest = std::min({s.halfExtents.x(), s.halfExtents.y(), s.halfExtents.z()});
      // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the 0.04 cap
      // applies.
      box->setMargin(std::min(kBoxMargin, 0.2f * smallest));
      return box;
    }
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
      // Bullet's capsule height is the distance between the cap centres and leaves the caps out,
      // hence twice the half segment.
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
  }
  return nullptr;
}

// A point inside the solid comes back unchanged. The divisions by d run only when d exceeds the
// positive radius, so d is never zero there.
btVector3 closestPointLocal(const ScaledShape& s, const btVector3& p) {
  switch (s.type) {
    case ShapeType::Box: {
      const btVector3& h = s.halfExtents;
      return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
              std::clamp(p.z(), -h.z(), h.z())};
    }
    case ShapeType::Sphere: {
      float d = p.length();
      return d <= s.radius ? p : p * (s.radius / d);
    }
    case ShapeType::Capsule: {
      // Nearest point on the core segment, after which the capsule is handled like a sphere around
      // it.
      btVector3 onSegment(0, 0, 0);
      onSegment[s.axis] = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
      btVector3 away = p - onSegment;
      float d = away.length();
      return d <= s.radius ? p : onSegment + away * (s.radius / d);
    }
  }
  return p;
}

float volume(const ScaledShape& s) {
  constexpr float kPi = 3.14159265f;
  switch (s.type) {
    case ShapeType::Box:
      return 8.0f * s.halfExtents.x() * s.halfExtents.y() * s.halfExtents.z();
    case ShapeType::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeType::Capsule:
      // A cylinder plus two half spheres: radius 0.5 and half segment 0.5 give about 1.31.
      return kPi * s.radius * s.radius * (2.0f * s.halfSegment + 4.0f / 3.0f * s.radius);
  }
  return 0.0f;
}

namespace {

// Solves t*t + 2*b*t + c = 0 for the nearer root, which needs `d` of unit length. From (0, 0, -3)
// along +z with radius 1, b is -3, c is 8 and the root term is 1, so t is 2 and the normal (0, 0,
// -1).
bool raySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
  float b = o.dot(d);
  float c = o.length2() - r * r;
  if (c < 0.0f || (b > 0.0f && c > 0.0f)) return false;  // inside, or moving away
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  n = (o + d * t) / r;
  return true;
}

// Cuts the ray with the three pairs of faces and keeps the overlap: tMin is the last entry, tMax
// the first exit. From (-3, 0, 0) along +x against half extents of 1, x gives 2 to 4, so t is 2
// and the normal (-1, 0, 0).
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the ray either misses outright or is not limited by them.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The face entered last is the one hit; on an exact tie the lower axis keeps it.
    if (t1 > tMin) {
      tMin = t1;
      axis = i;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (axis < 0 || tMin < 0.0f) return false;  // starts inside, or the box is behind
  t = tMin;
  n.setZero();
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// Tests the straight side as an endless cylinder, then both cap spheres, and keeps the nearest
// hit. The spheres lie wholly within the solid, so neither can be hit before the true surface.
bool rayCapsule(const ScaledShape& s, const btVector3& o, const btVector3& d, float& t,
                btVector3& n) {
  const int a = s.axis;
  btVector3 nearest(0, 0, 0);
  nearest[a] = std::clamp(o[a], -s.halfSegment, s.halfSegment);
  if ((o - nearest).length2() < s.radius * s.radius) return false;  // starts inside
  float best = std::numeric_limits<float>::infinity();
  btVector3 u = o;
  btVector3 v = d;
  // Dropping the axis component leaves a circle test in the plane across the axis.
  u[a] = 0.0f;
  v[a] = 0.0f;
  float qa = v.length2();
  // A ray along the axis cannot enter through the side, so only the caps are tried.
  if (qa > 1e-12f) {
    float qb = u.dot(v);
    float qc = u.length2() - s.radius * s.radius;
    float disc = qb * qb - qa * qc;
    if (disc >= 0.0f) {
      float hit = (-qb - std::sqrt(disc)) / qa;
      float along = o[a] + d[a] * hit;
      // Beyond the straight part the cylinder does not exist, and a cap has to supply the hit.
      if (hit >= 0.0f && std::fabs(along) <= s.halfSegment) {
        best = hit;
        n = (u + v * hit) / s.radius;
      }
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    btVector3 centre(0, 0, 0);
    centre[a] = side * s.halfSegment;
    float hit;
    btVector3 normal;
    if (raySphere(o - centre, d, s.radius, hit, normal) && hit < best) {
      best = hit;
      n = normal;
    }
  }
  if (!(best < std::numeric_limits<float>::infinity())) return false;
  t = best;
  return true;
}

}  // namespace

// Rejected hits may still have written `t` and `normal`, so read them only after a true result.
// With maxT 5, a surface at 7 returns false although `t` holds 7.
bool rayLocal(const ScaledShape& s, const btVector3& origin, const btVector3& dir, float maxT,
              float& t, btVector3& normal) {
  bool hit = false;
  switch (s.type) {
    case ShapeType::Box:
      hit = rayBox(origin, dir, s.halfExtents, t, normal);
      break;
    case ShapeType::Sphere:
      hit = raySphere(origin, dir, s.radius, t, normal);
      break;
    case ShapeType::Capsule:
      hit = rayCapsule(s, origin, dir, t, normal);
      break;
  }
  // A ray that starts on the surface (within rounding of it) and enters counts as starting
  // inside: a capsule's base point, for instance, is its controller's own position, and
  // whether a ray from there hit the capsule would otherwise depend on the last bit.
  return hit && t >= kRayStartTolerance && t <= maxT;
}

}  // namespace bv::physics
