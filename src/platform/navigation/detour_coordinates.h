#pragma once
// The one place where our coordinates meet Recast/Detour's. Our world is left-handed (+X right,
// +Y up, +Z forward); Recast and Detour are right-handed with +Y up. Negating Z maps one onto
// the other. Because that is a mirror, it also flips triangle winding: a triangle whose outward
// normal is cross(b - a, c - a) in our space must be handed to Recast as (a, c, b), or its
// up-facing surfaces would read as ceilings and never be walkable.
//
// Every Vector3 crossing into Detour goes through toDetour, every point coming back through
// fromDetour. Extents are unsigned half sizes and pass through unchanged.

#include <array>

#include "platform/math/vector3.h"

namespace bv::navigation {

using DetourPoint = std::array<float, 3>;

inline DetourPoint toDetour(Vector3 v) {
  return {v.x, v.y, -v.z};
}
inline Vector3 fromDetour(const float* p) {
  return {p[0], p[1], -p[2]};
}
inline DetourPoint toDetourExtents(Vector3 halfExtents) {
  return {halfExtents.x, halfExtents.y, halfExtents.z};
}

// Order in which the corners of one of our triangles are handed to Recast.
inline constexpr std::array<int, 3> kDetourTriangleOrder = {0, 2, 1};

}  // namespace bv::navigation
