#include "platform/navigation/nav_tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bv::navigation {
namespace {

// Far above any tile the baker makes, low enough that no size below can overflow.
constexpr std::int64_t kMaxCount = 1 << 22;

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Detour's own layout of a tile: the header, then each array padded to four bytes.
std::size_t layoutSize(const dtMeshHeader& h) {
  return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
         align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
         align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(sizeof(float) * 3 * h.detailVertCount) +
         align4(4 * h.detailTriCount) + align4(sizeof(dtBVNode) * h.bvNodeCount) +
         align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

// Coordinates far beyond any level, or not numbers, would make every distance compare false.
bool sensibleCoordinates(const unsigned char* at, int points) {
  std::vector<float> values(static_cast<std::size_t>(points) * 3);
  if (!values.empty()) std::memcpy(values.data(), at, sizeof(float) * values.size());
  for (float v : values) {
    if (!std::isfinite(v) || std::fabs(v) > 1e7f) return false;
  }
  return true;
}

template <class T>
std::vector<T> copyArray(const unsigned char*& at, int count) {
  std::vector<T> items(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(items.data(), at, sizeof(T) * items.size());
  at += align4(sizeof(T) * items.size());
  return items;
}

std::string checkPolygons(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                          const std::vector<dtPolyDetail>& details, const std::vector<unsigned char>& tris) {
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    // An off-mesh link is a two-corner polygon; a walkable polygon has three corners or more.
    const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (poly.vertCount > DT_VERTS_PER_POLYGON) return "a polygon has too many corners";
    if (offMesh ? poly.vertCount != 2 : poly.vertCount < 3) return "a polygon has too few corners";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return "a polygon corner is outside the tile";
      const unsigned short nei = poly.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount) return "a polygon neighbour is outside the tile";
    }
    if (offMesh) continue;
    if (p >= h.detailMeshCount) return "a polygon has no detail mesh";
    const dtPolyDetail& detail = details[p];
    if (std::int64_t{detail.vertBase} + detail.vertCount > h.detailVertCount ||
        std::int64_t{detail.triBase} + detail.triCount > h.detailTriCount) {
      return "a detail mesh is outside the tile";
    }
    // The nearest point on a polygon's outline is sought among its detail triangles' edges
    // marked as outline: a polygon needs one.
    bool outline = false;
    for (int t = 0; t < detail.triCount; ++t) {
      const unsigned char* tri = &tris[(static_cast<std::size_t>(detail.triBase) + t) * 4];
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= poly.vertCount + detail.vertCount) return "a detail triangle corner is outside its mesh";
        if (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) outline = true;
      }
    }
    if (!outline) return "a polygon's detail mesh has no outline";
  }
  return {};
}

}  // namespace

std::string checkTileData(const unsigned char* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) return "a tile is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile is of another format";
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase}) {
    if (count < 0 || count > kMaxCount) return "a tile has an impossible count";
  }
  // Detour ends the link list at its last entry, so a tile needs at least one.
  if (h.maxLinkCount < 1) return "a tile has no room for links";
  if (h.offMeshBase > h.polyCount) return "a tile's off-mesh polygons are outside it";
  if (layoutSize(h) != size) return "a tile's size does not match its counts";

  const unsigned char* at = data + align4(sizeof(dtMeshHeader));
  if (!sensibleCoordinates(at, h.vertCount)) return "a tile has a vertex out of range";
  at += align4(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
  const std::vector<dtPoly> polys = copyArray<dtPoly>(at, h.polyCount);
  at += align4(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
  const std::vector<dtPolyDetail> details = copyArray<dtPolyDetail>(at, h.detailMeshCount);
  if (!sensibleCoordinates(at, h.detailVertCount)) return "a tile has a detail vertex out of range";
  at += align4(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount));
  const std::vector<unsigned char> tris = copyArray<unsigned char>(at, h.detailTriCount * 4);
  const std::vector<dtBVNode> nodes = copyArray<dtBVNode>(at, h.bvNodeCount);
  const std::vector<dtOffMeshConnection> links = copyArray<dtOffMeshConnection>(at, h.offMeshConCount);

  if (std::string error = checkPolygons(h, polys, details, tris); !error.empty()) return error;
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const int i = nodes[n].i;
    // A leaf names a polygon; an inner node skips -i nodes ahead, never past the tree.
    if (i >= 0 ? i >= h.polyCount : -std::int64_t{i} > h.bvNodeCount - n) return "a tree node is outside the tile";
  }
  for (const dtOffMeshConnection& link : links) {
    if (link.poly >= h.polyCount) return "an off-mesh link names a polygon outside the tile";
  }
  return {};
}

}  // namespace bv::navigation
