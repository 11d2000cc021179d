// Writes the tiles of a small baked nav mesh into the directory given as the only argument,
// as seeds for fuzz_navmesh_tile.
#include <cstdio>
#include <fstream>
#include <string>

#include <DetourNavMesh.h>

#include "platform/navigation/nav_mesh_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_navmesh_tile_seeds DIR\n");
    return 2;
  }
  // A floor with a wall across it and a step, in small tiles: several tiles with portals.
  bv::navigation::NavGeometry geometry;
  geometry.addBox({0, -0.5f, 0}, {12, 0.5f, 12});
  geometry.addBox({0, 1, 0}, {4, 1, 0.5f});
  geometry.addBox({6, 0.2f, 6}, {2, 0.2f, 2});
  bv::navigation::NavMeshBuildSettings settings;
  settings.tileSize = 32;
  const bv::navigation::NavMeshBuildResult result = bv::navigation::NavMeshBuilder::build(geometry, settings);
  if (!result) {
    std::fprintf(stderr, "fuzz_navmesh_tile_seeds: the bake failed\n");
    return 1;
  }
  const dtNavMesh& mesh = *result.mesh->detourMesh();
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    std::ofstream(std::string(argv[1]) + "/tile" + std::to_string(i), std::ios::binary)
        .write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
  }
  return 0;
}
