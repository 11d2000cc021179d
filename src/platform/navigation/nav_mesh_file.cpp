/*
 * Turns a baked mesh into a self-describing byte block and back, holding nothing between calls.
 * The caller computes the key once with bakeKey and passes the same value to fileName, save and
 * load. Saving builds the body first, since the header carries its checksum. Loading goes through
 * the header, the body checksum, the mesh parameters and then each tile in turn, and the first
 * failure sets the error and returns null, so a partly filled mesh is never handed out.
 */
#include "platform/navigation/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/navigation/nav_tile_check.h"

namespace bv::navigation {

namespace {

constexpr char kMagic[8] = {'B', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
// Magic, format, key and checksum: 8 + 4 + 8 + 8 = 28 bytes. It must match what save puts before
// the body, because load takes the body to start here.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4 + 8 + 8;
// The mesh allocates its tile table from the parameters before any tile is read; a city bake
// has a few hundred tiles.
constexpr int kMaxTiles = 1 << 16;

// FNV-1a, 64 bits: the same bytes give the same key on every run and machine.
struct Fnv {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ull;
    }
  }
  // Hashes the object's raw bytes, so T must have no padding; otherwise equal values could give
  // different keys.
  template <class T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
};

template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

// Reads in order from a byte range, failing (not reading past the end) when it runs out.
struct Reader {
  const unsigned char* at;
  const unsigned char* end;
  template <class T>
  bool get(T& v) {
    // Compares against the bytes left rather than advancing first, so the pointer never passes the
    // end. On failure neither the value nor the position changes. The memcpy matters because
    // fields may be unaligned: the key sits at offset 12.
    if (static_cast<std::size_t>(end - at) < sizeof v) return false;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return true;
  }
};

}  // namespace

std::uint64_t NavMeshFile::bakeKey(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
  Fnv f;
  f.value(kBakeVersion);
  for (const Vector3& v : geometry.vertices()) {
    f.value(std::bit_cast<std::uint32_t>(v.x));
    f.value(std::bit_cast<std::uint32_t>(v.y));
    f.value(std::bit_cast<std::uint32_t>(v.z));
  }
  // The counts mark where one list ends, so the same run of bytes split differently between
  // vertices and indices feeds the hash differently.
  f.value(static_cast<std::uint64_t>(geometry.vertices().size()));
  for (int i : geometry.indices()) f.value(i);
  f.value(static_cast<std::uint64_t>(geometry.indices().size()));
  // Field by field: the struct's padding is not part of the settings. The thread count does
  // not change the mesh.
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                  s.agentMaxSlope, s.minRegionSize, s.mergeRegionSize, s.maxEdgeLength,
                  s.maxEdgeError, s.detailSampleDistance, s.detailSampleMaxError}) {
    f.value(std::bit_cast<std::uint32_t>(v));
  }
  f.value(s.tileSize);
  return f.h;
}

std::string NavMeshFile::fileName(std::uint64_t key) {
  char name[40];
  // Zero padding keeps the length fixed: key 0x1f gives navmesh-000000000000001f.bin, 28
  // characters plus the terminator.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

std::vector<unsigned char> NavMeshFile::save(const NavMesh& navMesh, std::uint64_t key) {
  const dtNavMesh& mesh = *navMesh.detourMesh();
  std::vector<unsigned char> body;
  put(body, *mesh.getParams());
  // The count precedes the tiles, hence two passes. Both must skip the same unused slots, or load
  // would read too few or too many tiles.
  std::uint32_t tiles = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header && tile->dataSize > 0) ++tiles;
  }
  put(body, tiles);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    put(body, static_cast<std::uint32_t>(tile->dataSize));
    body.insert(body.end(), tile->data, tile->data + tile->dataSize);
  }
  Fnv sum;
  sum.bytes(body.data(), body.size());
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
  put(out, kFormat);
  put(out, key);
  put(out, sum.h);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::shared_ptr<NavMesh> NavMeshFile::load(const std::vector<unsigned char>& bytes, std::uint64_t key,
                                           const NavMeshBuildSettings& settings, std::string& error) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a nav mesh file";
    return nullptr;
  }
  // Spans exactly the 20 bytes of the three fields, already covered by the size test above, so
  // these reads cannot run out.
  Reader header{bytes.data() + sizeof kMagic, bytes.data() + kHeaderSize};
  std::uint32_t format = 0;
  std::uint64_t fileKey = 0, checksum = 0;
  header.get(format);
  header.get(fileKey);
  header.get(checksum);
  if (format != kFormat || fileKey != key) {
    error = "the file is of another bake";
    return nullptr;
  }
  Fnv sum;
  sum.bytes(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
  if (sum.h != checksum) {
    error = "the file is damaged";
    return nullptr;
  }
  Reader in{bytes.data() + kHeaderSize, bytes.data() + bytes.size()};
  dtNavMeshParams params{};
  std::uint32_t tiles = 0;
  if (!in.get(params) || !in.get(tiles)) {
    error = "the file is cut short";
    return nullptr;
  }
  if (params.maxTiles < 1 || params.maxTiles > kMaxTiles || tiles > static_cast<std::uint32_t>(params.maxTiles)) {
    error = "the mesh parameters are refused";
    return nullptr;
  }
  // The deleter owns the mesh from here on, so each early return below also releases the tiles
  // added so far.
  std::unique_ptr<dtNavMesh, NavMesh::MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "the mesh parameters are refused";
    return nullptr;
  }
  for (std::uint32_t t = 0; t < tiles; ++t) {
    std::uint32_t size = 0;
    if (!in.get(size) || size == 0 || static_cast<std::size_t>(in.end - in.at) < size) {
      error = "the file is cut short";
      return nullptr;
    }
    if (std::string problem = checkTileData(in.at, size); !problem.empty()) {
      error = problem;
      return nullptr;
    }
    // Detour keeps using the buffer and later releases it with dtFree, so the tile is copied out
    // of the caller's bytes into dtAlloc memory.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) {
      error = "out of memory";
      return nullptr;
    }
    std::memcpy(data, in.at, size);
    in.at += size;
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused tile has not passed to the mesh, so the buffer is still ours to release.
      dtFree(data);
      error = "a tile is refused";
      return nullptr;
    }
  }
  // The checksum covers surplus bytes too, so only this test notices a tile count lower than the
  // tiles present.
  if (in.at != in.end) {
    error = "the file has bytes after its tiles";
    return nullptr;
  }
  // The query keeps a plain pointer to the mesh. Moving both owners into the NavMesh leaves that
  // address unchanged.
  std::unique_ptr<dtNavMeshQuery, NavMesh::QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), NavMesh::kQueryNodes))) {
    error = "could not create the mesh query";
    return nullptr;
  }
  return std::shared_ptr<NavMesh>(new NavMesh(std::move(mesh), std::move(query), settings));
}

}  // namespace bv::navigation
