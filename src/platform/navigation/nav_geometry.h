#pragma once
// The static geometry a nav mesh is baked from, in world space and our coordinates. Boxes
// (the usual static colliders) and triangle meshes go into one triangle soup; the builder
// converts it to Recast's coordinates in one pass (see detour_coordinates.h).

#include <span>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace bv::navigation {

class NavGeometry {
 public:
  // A solid box. Its top face is walkable floor when flat enough; its sides block.
  // Returns false, adding nothing, for negative or non-finite sizes or positions.
  bool addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::identity());

  // World-space triangles, three indices each. A triangle's outward (walkable) side is the
  // one cross(b - a, c - a) points to, i.e. corners run clockwise seen from that side.
  // Returns false, adding nothing, when an index is out of range, the index count is not a
  // multiple of three or a vertex is not finite.
  bool addTriangles(std::span<const Vector3> vertices, std::span<const int> indices);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool empty() const { return indices_.empty(); }
  void clear();

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

}  // namespace bv::navigation
