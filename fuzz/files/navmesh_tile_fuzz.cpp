// A nav mesh tile read from a file: whatever its bytes, either the tile check refuses it or
// the mesh takes it and answers queries on it without reading outside the tile.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/navigation/nav_tile_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty result means accepted. This must come first, since the copy below reads a whole
  // header from data.
  if (!bv::navigation::checkTileData(data, size).empty()) return 0;
  dtMeshHeader header;
  // Copied out because the input bytes need not be aligned for the struct.
  std::memcpy(&header, data, sizeof header);
  dtNavMeshParams params{};
  std::memcpy(params.orig, header.bmin, sizeof params.orig);
  params.tileWidth = params.tileHeight = 64;
  params.maxTiles = 1;
  params.maxPolys = 1 << 14;
  std::unique_ptr<dtNavMesh, decltype(&dtFreeNavMesh)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
  if (!mesh || dtStatusFailed(mesh->init(&params))) return 0;
  // The mesh needs its own writable copy, allocated with dtAlloc because DT_TILE_FREE_DATA makes
  // the mesh release it with dtFree.
  auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
  std::memcpy(tile, data, size);
  // Ownership passes to the mesh only on success, so a refused tile is freed here.
  if (dtStatusFailed(mesh->addTile(tile, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(tile);
    return 0;
  }
  // Declared after the mesh it points to, so it is destroyed first.
  std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  if (!query || dtStatusFailed(query->init(mesh.get(), 256))) return 0;
  const dtQueryFilter filter;
  const float extents[3] = {100, 100, 100};
  float centre[3];
  // Bounds of 0 and 12 on an axis give 6.
  for (int i = 0; i < 3; ++i) centre[i] = (header.bmin[i] + header.bmax[i]) * 0.5f;
  dtPolyRef nearest = 0;
  float point[3];
  query->findNearestPoly(centre, extents, &filter, &nearest, point);
  // Stays 0 when no polygon lies within the search box.
  if (nearest) {
    float height = 0;
    query->getPolyHeight(nearest, point, &height);
    dtPolyRef path[16];
    int count = 0;
    query->findPath(nearest, nearest, point, point, &filter, path, &count, 16);
  }
  return 0;
}
