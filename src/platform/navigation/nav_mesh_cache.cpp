/*
 * A one-entry cache in front of NavMeshBuilder: build asks matches first, and only a miss bakes
 * and, on success, replaces the stored inputs and mesh together, so they describe the same bake.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace bv::navigation {
namespace {

// Bitwise, so that 0 and -0 count as different: the cache must never be looser than a bake.
bool sameVertexBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

bool NavMeshCache::matches(const NavGeometry& geometry,
                           const NavMeshBuildSettings& settings) const {
  // The mesh test comes first, so a cache that has never stored a bake cannot match; settings are
  // compared before the longer walks over indices and vertices.
  return mesh_ && settings == settings_ && geometry.indices() == indices_ &&
         std::ranges::equal(geometry.vertices(), vertices_, sameVertexBits);
}

NavMeshBuildResult NavMeshCache::build(const NavGeometry& geometry,
                                       const NavMeshBuildSettings& settings) {
  if (matches(geometry, settings)) return {mesh_, {}};
  ++bakeCount_;
  NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings);
  // A failed bake leaves the earlier entry in place, so returning to that geometry still hits. The
  // failure is not remembered: the same input bakes again on the next call.
  if (result) {
    vertices_ = geometry.vertices();
    indices_ = geometry.indices();
    settings_ = settings;
    mesh_ = result.mesh;
  }
  return result;
}

}  // namespace bv::navigation
