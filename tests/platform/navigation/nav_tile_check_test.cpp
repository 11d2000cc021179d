/*
 * Bakes the wall scene, copies the bytes of one tile out of the mesh and expects checkTileData to
 * answer them with an empty string. It then damages a fresh copy in one way at a time and expects
 * some message back. The damage is written through typed pointers laid over the bytes, so the
 * offsets worked out in view have to follow Detour's tile layout exactly.
 */
#include "platform/navigation/nav_tile_check.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/navigation/nav_mesh_file.h"

#include "nav_test_scene.h"

namespace bv::navigation {
namespace {

// The baked tile with the most polygons, as bytes.
std::vector<unsigned char> bakedTile() {
  // Has to live until the return has copied the bytes: best points into memory that this mesh
  // owns.
  const std::shared_ptr<NavMesh> mesh = test::bakeWallScene();
  const dtNavMesh& detour = *mesh->detourMesh();
  const dtMeshTile* best = nullptr;
  for (int i = 0; i < detour.getMaxTiles(); ++i) {
    const dtMeshTile* tile = detour.getTile(i);
    if (tile && tile->header && (!best || tile->header->polyCount > best->header->polyCount)) best = tile;
  }
  return {best->data, best->data + best->dataSize};
}

// Points into the viewed vector without owning it, so a resize of that vector leaves a view stale.
struct TileView {
  dtMeshHeader* header;
  dtPoly* polys;
  dtPolyDetail* details;
  unsigned char* tris;
  dtBVNode* nodes;
};

TileView view(std::vector<unsigned char>& bytes) {
  auto* h = reinterpret_cast<dtMeshHeader*>(bytes.data());
  // Rounds up to a multiple of 4, as Detour pads each section: 13 becomes 16, 16 stays 16.
  auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
  // 12 bytes are the three floats of one vertex.
  unsigned char* at = bytes.data() + align4(sizeof(dtMeshHeader)) + align4(12 * h->vertCount);
  auto* polys = reinterpret_cast<dtPoly*>(at);
  at += align4(sizeof(dtPoly) * h->polyCount) + align4(sizeof(dtLink) * h->maxLinkCount);
  auto* details = reinterpret_cast<dtPolyDetail*>(at);
  at += align4(sizeof(dtPolyDetail) * h->detailMeshCount) + align4(12 * h->detailVertCount);
  unsigned char* tris = at;
  at += align4(4 * h->detailTriCount);
  return {h, polys, details, tris, reinterpret_cast<dtBVNode*>(at)};
}

TEST(NavTileCheckTest, ABakedTilePassesAndEveryLieInItIsCaught) {
  const std::vector<unsigned char> good = bakedTile();
  ASSERT_EQ(checkTileData(good.data(), good.size()), "");
  // The tree cases write to nodes, so without this check they could spoil nothing or hit other
  // bytes.
  ASSERT_GT(view(const_cast<std::vector<unsigned char>&>(good)).header->bvNodeCount, 0);

  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> spoil;
  };
  const Case cases[] = {
      {"shorter than a header", [](auto& b) { b.resize(sizeof(dtMeshHeader) - 1); }},
      {"another version", [](auto& b) { view(b).header->version += 1; }},
      {"more polygons than bytes", [](auto& b) { view(b).header->polyCount += 1; }},
      {"a negative count", [](auto& b) { view(b).header->detailVertCount = -1; }},
      {"no links", [](auto& b) {
         // Keep the size right so that only the missing link room is wrong.
         TileView v = view(b);
         const int links = v.header->maxLinkCount;
         v.header->maxLinkCount = 0;
         // Gives the links' bytes to the detail vertices: with 12-byte links, 10 links become 10
         // vertices, 120 bytes either way.
         v.header->detailVertCount += links * static_cast<int>(sizeof(dtLink)) / 12;
       }},
      {"a corner past the vertices", [](auto& b) { view(b).polys[0].verts[1] = 0xfff0; }},
      {"a neighbour past the polygons", [](auto& b) { view(b).polys[0].neis[0] = 0x7ff0; }},
      {"too many corners", [](auto& b) { view(b).polys[0].vertCount = DT_VERTS_PER_POLYGON + 1; }},
      {"a walkable polygon of no corners", [](auto& b) { view(b).polys[0].vertCount = 0; }},
      {"a detail mesh past its vertices", [](auto& b) { view(b).details[0].vertBase = 1u << 30; }},
      {"a polygon without detail triangles", [](auto& b) { view(b).details[0].triCount = 0; }},
      {"a vertex that is not a number", [](auto& b) {
         const float nan = std::nanf("");
         // Overwrites the x of the first vertex, which starts right after the padded header.
         std::memcpy(b.data() + ((sizeof(dtMeshHeader) + 3) & ~std::size_t{3}), &nan, sizeof nan);
       }},
      {"a detail triangle past its mesh", [](auto& b) {
         TileView v = view(b);
         // triBase counts triangles of 4 bytes each, so this is the first corner index of the
         // mesh's first triangle.
         v.tris[v.details[0].triBase * 4] = 250;
       }},
      {"a tree leaf past the polygons", [](auto& b) {
         TileView v = view(b);
         for (int n = 0; n < v.header->bvNodeCount; ++n) {
           // Leaves hold a polygon index from 0 up; negative values are skips. polyCount is the
           // first index out of range.
           if (v.nodes[n].i >= 0) v.nodes[n].i = v.header->polyCount;
         }
       }},
      {"a tree skip past the end", [](auto& b) { view(b).nodes[0].i = -(1 << 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes = good;
    c.spoil(bytes);
    EXPECT_NE(checkTileData(bytes.data(), bytes.size()), "");
  }
}

}  // namespace
}  // namespace bv::navigation
