#pragma once
// Bakes a NavMesh from static geometry with Recast: voxelise, keep the walkable voxels an
// agent of the configured size fits on, trace regions into polygons, hand them to Detour.
//
// Building is synchronous and touches nothing shared, so it may be called from any thread;
// inside, tiles are baked on worker threads (NavMeshBuildSettings::threads) that have all
// finished when build returns. Bake times are in docs/navigation.md.

#include <memory>
#include <string>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace bv::navigation {

struct NavMeshBuildResult {
  std::shared_ptr<NavMesh> mesh;  // null on failure
  std::string error;              // why it failed; empty on success
  explicit operator bool() const { return mesh != nullptr; }
};

class NavMeshBuilder {
 public:
  // Fails for invalid settings, empty geometry, scenes too large for the tile grid, and
  // geometry with no walkable surface at all.
  static NavMeshBuildResult build(const NavGeometry& geometry,
                                  const NavMeshBuildSettings& settings = {});
};

}  // namespace bv::navigation
