#pragma once
// Remembers the last mesh baked, with the geometry and settings it was baked from, so that
// loading the same static scene again hands back that mesh instead of baking it anew (the
// bake is by far the costliest part of a scene load). The geometry is compared exactly, bit
// for bit, so a reused mesh is always the one a fresh bake would give. Meshes are read-only,
// so sharing one between loads is safe.
//
// With folders set, a mesh not in memory is looked for on disk first (nav_mesh_file.h: the
// file of this very geometry and settings), in the shipped folders and then the writable one,
// and a mesh that had to be baked is written to the writable one for the next process.

#include <cstdint>
#include <filesystem>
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
  int fileLoads() const { return fileLoads_; }  // meshes read from disk

  // Where baked meshes are looked for (in order) and where new bakes are written (may be
  // empty: none are written).
  void setFolders(std::vector<std::filesystem::path> readFrom, std::filesystem::path writeTo);

 private:
  bool matches(const NavGeometry& geometry, const NavMeshBuildSettings& settings) const;
  std::shared_ptr<NavMesh> readFile(std::uint64_t key, const NavMeshBuildSettings& settings);
  void writeFile(const NavMesh& mesh, std::uint64_t key) const;
  void remember(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                std::shared_ptr<NavMesh> mesh);

  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  NavMeshBuildSettings settings_;
  std::shared_ptr<NavMesh> mesh_;
  int bakeCount_ = 0;
  int fileLoads_ = 0;
  std::vector<std::filesystem::path> readFrom_;
  std::filesystem::path writeTo_;
};

}  // namespace bv::navigation
