#include "platform/navigation/nav_geometry.h"

#include <array>
#include <cmath>

namespace bv::navigation {
namespace {

bool finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Corner i of a box has +x when bit 0 is set, +y for bit 1, +z for bit 2.
Vector3 corner(int i, Vector3 half) {
  return {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
}

Vector3 axisVector(int axis, float sign) {
  return {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
}

}  // namespace

bool NavGeometry::addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
  if (!finite(center) || !finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 ||
      halfExtents.z < 0 || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
      !std::isfinite(rotation.z) || !std::isfinite(rotation.w)) {
    return false;
  }
  rotation = rotation.normalized();
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 8; ++i) vertices_.push_back(center + rotation * corner(i, halfExtents));

  // Each face as two triangles, ordered so that their normal points out of the box. The
  // order is decided on a unit cube in the box's own frame, so flat boxes are oriented too.
  for (int axis = 0; axis < 3; ++axis) {
    const int bit = 1 << axis;
    const int u = 1 << ((axis + 1) % 3);
    const int v = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int fixed = side ? bit : 0;
      const std::array<int, 4> quad = {fixed, fixed | u, fixed | u | v, fixed | v};
      const Vector3 outward = axisVector(axis, side ? 1.0f : -1.0f);
      for (const auto& tri : {std::array<int, 3>{quad[0], quad[1], quad[2]},
                              std::array<int, 3>{quad[0], quad[2], quad[3]}}) {
        const Vector3 a = corner(tri[0], Vector3::one());
        const Vector3 normal =
            Vector3::cross(corner(tri[1], Vector3::one()) - a, corner(tri[2], Vector3::one()) - a);
        const bool outwards = Vector3::dot(normal, outward) > 0;
        indices_.push_back(base + tri[0]);
        indices_.push_back(base + (outwards ? tri[1] : tri[2]));
        indices_.push_back(base + (outwards ? tri[2] : tri[1]));
      }
    }
  }
  return true;
}

bool NavGeometry::addTriangles(std::span<const Vector3> vertices, std::span<const int> indices) {
  if (indices.size() % 3 != 0) return false;
  for (const Vector3& v : vertices) {
    if (!finite(v)) return false;
  }
  for (int index : indices) {
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
  }
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int index : indices) indices_.push_back(base + index);
  return true;
}

void NavGeometry::clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace bv::navigation
