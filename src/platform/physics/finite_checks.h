#pragma once
// Checks that keep non-finite values out of the physics world, shared by every file that takes
// positions, poses and sizes from components.

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace bv::physics {

// Friction of every collider and body surface.
inline constexpr float kFriction = 0.6f;

inline bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A finite position and a finite rotation that is not the zero quaternion.
inline bool finite(const Pose& p) {
  return finite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
         std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w) &&
         Quaternion::dot(p.rotation, p.rotation) > 1e-12f;
}

}  // namespace bv::physics
