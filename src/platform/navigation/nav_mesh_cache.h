#pragma once
// Remembers the last mesh baked, with the geometry and settings it was baked from, so that
// loading the same static scene again hands back that mesh instead of baking it anew (the
// bake is by far the costliest part of a scene load). The geometry is compared exactly, bit
// for bit, so a reused mesh is always the one a fresh bake would give. Meshes are read-only,
// so sharing one between loads is safe.

#include <memory>
#include <vector>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace bv::navigation {

class NavMeshCache {
 public:
  // The remembered mesh when `geometry` and `settings` are those it was baked from;
  // otherwise bakes, and remembers the result when the bake succeeds.
  NavMeshBuildResult build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

  int bakeCount() const { return bakeCount_; }  // bakes actually run

 private:
  bool matches(const NavGeometry& geometry, const NavMeshBuildSettings& settings) const;

  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  NavMeshBuildSettings settings_;
  std::shared_ptr<NavMesh> mesh_;
  int bakeCount_ = 0;
};

}  // namespace bv::navigation
