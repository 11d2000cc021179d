#include "platform/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/core/data_file.h"
#include "platform/navigation/nav_mesh_file.h"

namespace bv::navigation {
namespace {

// Bitwise, so that 0 and -0 count as different: the cache must never be looser than a bake.
bool sameVertexBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Far above a city's bake (a third of a megabyte).
constexpr std::size_t kMaxFileBytes = 64u << 20;

}  // namespace

bool NavMeshCache::matches(const NavGeometry& geometry,
                           const NavMeshBuildSettings& settings) const {
  // The mesh test comes first, so a cache that has never stored a bake cannot match; settings are
  // compared before the longer walks over indices and vertices.
  return mesh_ && settings == settings_ && geometry.indices() == indices_ &&
         std::ranges::equal(geometry.vertices(), vertices_, sameVertexBits);
}

void NavMeshCache::setFolders(std::vector<std::filesystem::path> readFrom, std::filesystem::path writeTo) {
  readFrom_ = std::move(readFrom);
  writeTo_ = std::move(writeTo);
}

void NavMeshCache::remember(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                            std::shared_ptr<NavMesh> mesh) {
  vertices_ = geometry.vertices();
  indices_ = geometry.indices();
  settings_ = settings;
  mesh_ = std::move(mesh);
}

// The folders are the content's and the player's data folder: whatever sits at a cache name
// may have been put there by someone else, so only a regular file of bounded size is read.
std::shared_ptr<NavMesh> NavMeshCache::readFile(std::uint64_t key, const NavMeshBuildSettings& settings) {
  std::vector<std::filesystem::path> folders = readFrom_;
  if (!writeTo_.empty()) folders.push_back(writeTo_);
  for (const std::filesystem::path& folder : folders) {
    const std::optional<std::string> text = readDataFile(folder / NavMeshFile::fileName(key), kMaxFileBytes);
    if (!text) continue;
    const std::vector<unsigned char> bytes(text->begin(), text->end());
    std::string error;
    if (auto mesh = NavMeshFile::load(bytes, key, settings, error)) return mesh;
  }
  return nullptr;
}

// Written beside and renamed over, so a reader never sees half a file; each process writes
// its own partial file, so two baking at once cannot mix their bytes.
void NavMeshCache::writeFile(const NavMesh& mesh, std::uint64_t key) const {
  if (writeTo_.empty()) return;
  const std::vector<unsigned char> bytes = NavMeshFile::save(mesh, key);
  std::string notice;
  replaceDataFile(writeTo_ / NavMeshFile::fileName(key),
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), notice,
                  "." + std::to_string(::getpid()) + ".partial");
}

NavMeshBuildResult NavMeshCache::build(const NavGeometry& geometry,
                                       const NavMeshBuildSettings& settings) {
  if (matches(geometry, settings)) return {mesh_, {}};
  const bool onDisk = !readFrom_.empty() || !writeTo_.empty();
  const std::uint64_t key = onDisk ? NavMeshFile::bakeKey(geometry, settings) : 0;
  if (onDisk) {
    if (std::shared_ptr<NavMesh> mesh = readFile(key, settings)) {
      ++fileLoads_;
      remember(geometry, settings, mesh);
      return {mesh, {}};
    }
  }
  ++bakeCount_;
  NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings);
  if (result) {
    remember(geometry, settings, result.mesh);
    if (onDisk) writeFile(*result.mesh, key);
  }
  return result;
}

}  // namespace bv::navigation
