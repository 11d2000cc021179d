#pragma once
// A baked nav mesh as bytes, to keep on disk beside the content or in the player's cache, so
// a process that loads geometry baked before reads the mesh instead of baking it again.
//
// A file is bound to the bake that made it by a key over the geometry's exact bits, the
// bake settings and kBakeVersion (raise it whenever the bake itself changes), and carries a
// checksum of its body: a file of other geometry, a damaged file or one of an older bake is
// refused and the mesh is baked anew.
//
// Layout (native byte order): "BVNAVMSH", u32 format, u64 key, u64 body checksum, then the
// body: the Detour mesh parameters, u32 tile count, and per tile u32 size and the tile data.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace bv::navigation {

class NavMeshFile {
 public:
  static constexpr std::uint32_t kBakeVersion = 1;

  static std::uint64_t bakeKey(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
  static std::vector<unsigned char> save(const NavMesh& mesh, std::uint64_t key);
  // Null, with `error` set, unless the bytes are a whole file of this key.
  static std::shared_ptr<NavMesh> load(const std::vector<unsigned char>& bytes, std::uint64_t key,
                                       const NavMeshBuildSettings& settings, std::string& error);
  // The file name of a key: "navmesh-<16 hex digits>.bin".
  static std::string fileName(std::uint64_t key);
};

}  // namespace bv::navigation
