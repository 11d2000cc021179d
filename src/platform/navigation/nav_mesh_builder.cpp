/*
 * Turns triangle geometry into a tiled Detour mesh with a query on it. Settings are checked first,
 * then the geometry is converted to Recast's coordinates, its triangles are marked walkable by
 * slope and sorted into tiles, and worker threads run the Recast pipeline per tile. The calling
 * thread then sizes Detour's polygon references from the largest tile and adds the tiles in index
 * order. The workers share the converted input read-only and write to separate result slots, so no
 * locks are needed. A failure at any step returns a message and no mesh, even if other tiles
 * succeeded.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/navigation/detour_coordinates.h"
#include "platform/navigation/detour_support.h"

namespace bv::navigation {
namespace {

// This is also Detour's own limit on corners per polygon; dtCreateNavMeshData refuses a larger
// value.
constexpr int kMaxVertsPerPoly = 6;
// Detour refers to a polygon with 32 bits; at least 10 of them must stay for the salt.
constexpr int kTileAndPolyBits = 22;
// One tile's heightfield holds a pointer per column: beyond this, tiles are required.
constexpr long long kMaxSingleTileCells = 4096LL * 4096LL;

// Keeps the first error Recast logs, so that a failure message can name the cause as well as the
// step. buildTile makes its own instance, because workers sharing one would race on the string.
class BuildContext : public rcContext {
 public:
  // True turns logging on; with it off, rcContext would not call doLog.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, length);
  }
};

// The geometry in Recast's coordinates, with the walkable area of every triangle.
struct RecastInput {
  std::vector<float> vertices;
  std::vector<int> triangles;
  // One entry per triangle. toRecast leaves this empty; build fills it before the tiles are made.
  std::vector<unsigned char> areas;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
};

// Copies the vertices one for one, so triangle indices stay valid after the conversion. The
// geometry must not be empty, since rcCalcBounds reads the first vertex unconditionally; build
// checks that beforehand.
RecastInput toRecast(const NavGeometry& geometry) {
  RecastInput input;
  input.vertices.reserve(geometry.vertices().size() * 3);
  for (const Vector3& v : geometry.vertices()) {
    const DetourPoint p = toDetour(v);
    input.vertices.insert(input.vertices.end(), p.begin(), p.end());
  }
  const std::vector<int>& indices = geometry.indices();
  input.triangles.reserve(indices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    // The corner order decides which way a triangle's normal points, and rcMarkWalkableTriangles
    // goes by that normal: a floor wound the wrong way would count as not walkable.
    for (int corner : kDetourTriangleOrder) input.triangles.push_back(indices[t + corner]);
  }
  rcCalcBounds(input.vertices.data(), static_cast<int>(geometry.vertices().size()), input.bmin,
               input.bmax);
  return input;
}

// Returns the reason the settings are refused, or an empty string when they are usable. The
// isfinite tests also refuse NaN and infinity, which would otherwise reach the float-to-int
// conversions in baseConfig.
std::string validate(const NavMeshBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and height must be > 0";
  if (!nonNegative(s.agentRadius) || !positive(s.agentHeight) || !nonNegative(s.agentMaxClimb)) {
    return "agent radius and climb must be >= 0 and height > 0";
  }
  if (!nonNegative(s.agentMaxSlope) || s.agentMaxSlope >= 90) return "max slope must be in [0, 90)";
  // Counted in whole cells, as baseConfig does: height 0.5 with cell height 0.2 gives ceil(2.5) =
  // 3 and passes, with cell height 0.25 it gives 2 and is refused. The division relies on the cell
  // height check above.
  if (std::ceil(s.agentHeight / s.cellHeight) < 3) return "agent height must span 3 cell heights";
  if (s.tileSize != 0 && s.tileSize < 16) return "tile size must be 0 or at least 16 cells";
  if (!nonNegative(s.minRegionSize) || !nonNegative(s.mergeRegionSize) ||
      !nonNegative(s.maxEdgeLength) || !nonNegative(s.maxEdgeError) ||
      !nonNegative(s.detailSampleDistance) || !nonNegative(s.detailSampleMaxError)) {
    return "region, edge and detail settings must be >= 0";
  }
  return {};
}

// Converts metres to whole cells, rounding against the agent: height and radius up, climb down. A
// radius of 0.5 with cells of 0.3 becomes 2 cells, so the mesh keeps at least the requested
// clearance. Tile size, border and bounds stay zero here; build sets them.
rcConfig baseConfig(const NavMeshBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError;
  // The setting is the side of a square in cells, Recast wants its area: 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  // The setting counts cells. Zero tells Recast to take no extra height samples.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  return cfg;
}

// Tile data is allocated by Detour, so it must go back through dtFree, not delete.
struct DetourFree {
  void operator()(unsigned char* data) const { dtFree(data); }
};
using TileBytes = std::unique_ptr<unsigned char, DetourFree>;

// Has three outcomes: data set, error set, or neither, which means an empty tile and is not a
// failure.
struct TileResult {
  TileBytes data;  // null for a tile with nothing walkable
  int size = 0;
  int polyCount = 0;
  std::string error;
};

// The free function is a template argument, so the pointers below need no stored deleter, and the
// early returns in buildTile release whatever was allocated so far.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield,
                    RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One tile: cfg carries the tile's bounds (border included) and size in cells.
TileResult buildTile(const RecastInput& input, const std::vector<int>& tileTriangles,
                     const rcConfig& cfg, const NavMeshBuildSettings& settings, int tx, int ty) {
  TileResult result;
  if (tileTriangles.empty()) return result;
  BuildContext ctx;
  // Moves the result out, so a call must be the last use of it, as in the return statements below.
  auto fail = [&](const char* step) {
    result.error = std::string(step) + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return std::move(result);
  };

  // Packs this tile's triangles and areas side by side, as the rasteriser expects. The vertices
  // are passed whole, so the indices need no renumbering.
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  triangles.reserve(tileTriangles.size() * 3);
  areas.reserve(tileTriangles.size());
  for (int t : tileTriangles) {
    triangles.insert(triangles.end(), &input.triangles[t * 3], &input.triangles[t * 3] + 3);
    areas.push_back(input.areas[t]);
  }
  const int vertexCount = static_cast<int>(input.vertices.size() / 3);
  const int triangleCount = static_cast<int>(areas.size());

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return fail("could not allocate the heightfield");
  }
  if (!rcRasterizeTriangles(&ctx, input.vertices.data(), vertexCount, triangles.data(),
                            areas.data(), triangleCount, *solid, cfg.walkableClimb)) {
    return fail("could not rasterise the geometry");
  }
  // The order matters: this pass can make low obstacles walkable when they can be stepped onto,
  // while the next two take walkability away from ledges and from places without headroom. Run
  // later, it could undo their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return fail("could not build the compact heightfield");
  }
  // The compact heightfield holds what the later steps need; freeing this one now lowers the peak
  // memory when several tiles are built at once.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent's radius, so that a path for
  // the agent's centre leaves room for its body. It must come before the regions and contours,
  // which trace what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
    return fail("could not erode the walkable area");
  }
  if (!rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return fail("could not build regions");
  }
  ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("could not trace contours");
  }
  // Nothing walkable survived the filters and the erosion; the result has null data and no error,
  // and build skips the tile.
  if (contours->nconts == 0) return result;
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return fail("could not build polygons");
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return fail("could not build the height detail");
  }
  if (polys->npolys == 0) return result;
  // Vertex indices are 16 bits wide and 0xffff marks an unused corner. dtCreateNavMeshData would
  // refuse such a tile too, but without telling the user what to change.
  if (polys->nverts >= 0xffff) {
    result.error = "a tile has more than 65,534 vertices; bake with smaller tiles";
    return result;
  }
  for (int i = 0; i < polys->npolys; ++i) {
    // Without the flag the polygon would be baked but invisible to queries that use
    // walkableFilter.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkablePolyFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = tx;
  params.tileY = ty;
  // The polygon mesh's bounds, not cfg's: Recast has already taken the border off them, and the
  // vertices are stored as cell steps from this corner.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    result.error = "could not create the tile data";
    return result;
  }
  result.data.reset(data);
  result.size = size;
  result.polyCount = polys->npolys;
  return result;
}

// hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1. An
// explicit setting is not capped here.
int bakeThreads(const NavMeshBuildSettings& settings) {
  if (settings.threads > 0) return settings.threads;
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Bits needed to number `count` items: 5 rounds up to 8 and gives 3, while 1 gives 0.
int bitsFor(int count) {
  return static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(std::max(count, 1)))));
}

}  // namespace

NavMeshBuildResult NavMeshBuilder::build(const NavGeometry& geometry,
                                         const NavMeshBuildSettings& settings) {
  auto failure = [](std::string why) {
    return NavMeshBuildResult{nullptr, "navigation bake failed: " + std::move(why)};
  };
  if (std::string invalid = validate(settings); !invalid.empty()) return failure(invalid);
  if (geometry.empty()) return failure("no geometry");

  RecastInput input = toRecast(geometry);
  const int triangleCount = geometry.triangleCount();
  // rcMarkWalkableTriangles sets the area of walkable triangles and leaves the others untouched,
  // so they must start as not walkable.
  input.areas.assign(triangleCount, RC_NULL_AREA);
  {
    BuildContext ctx;
    rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, input.vertices.data(),
                            static_cast<int>(geometry.vertices().size()), input.triangles.data(),
                            triangleCount, input.areas.data());
  }
  // A span stores its height in a limited number of bits, and rasterising clamps what lies above,
  // which would flatten the upper floors together.
  if ((input.bmax[1] - input.bmin[1]) / settings.cellHeight >= RC_SPAN_MAX_HEIGHT) {
    return failure("the geometry is too tall for the cell height");
  }

  rcConfig cfg = baseConfig(settings);
  int gridWidth = 0;
  int gridHeight = 0;
  rcCalcGridSize(input.bmin, input.bmax, cfg.cs, &gridWidth, &gridHeight);
  // Geometry narrower than half a cell rounds to 0 cells, which would leave no tile to build.
  gridWidth = std::max(gridWidth, 1);
  gridHeight = std::max(gridHeight, 1);

  const bool tiled = settings.tileSize > 0;
  int tilesX = 1;
  int tilesY = 1;
  float tileWidth = static_cast<float>(gridWidth) * cfg.cs;
  float tileDepth = static_cast<float>(gridHeight) * cfg.cs;
  if (tiled) {
    cfg.tileSize = settings.tileSize;
    // Erosion and region building near a tile's edge need to see the neighbour's geometry; without
    // a border the floor would shrink at the seams and tiles would not connect. With a radius of 2
    // cells the border is 5, so a tile of 64 cells is built as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    // Rounds up, so a grid of 100 cells with tiles of 64 gets 2; the last tile reaches past the
    // geometry.
    tilesX = (gridWidth + cfg.tileSize - 1) / cfg.tileSize;
    tilesY = (gridHeight + cfg.tileSize - 1) / cfg.tileSize;
    tileWidth = tileDepth = static_cast<float>(cfg.tileSize) * cfg.cs;
  } else {
    // Widened before multiplying, since the product of two ints could overflow.
    if (static_cast<long long>(gridWidth) * gridHeight > kMaxSingleTileCells) {
      return failure("the scene is too large for one tile; bake with tiles");
    }
    cfg.width = gridWidth;
    cfg.height = gridHeight;
  }
  // Checked before the per-tile lists are allocated; it also keeps the tile count within an int
  // for the code below.
  if (static_cast<long long>(tilesX) * tilesY > (1LL << 20)) {
    return failure("the scene needs too many tiles; use larger tiles");
  }

  // Each triangle goes to every tile whose bounds, border included, it overlaps.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  std::vector<std::vector<int>> tileTriangles(static_cast<size_t>(tilesX) * tilesY);
  for (int t = 0; t < triangleCount; ++t) {
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (int c = 0; c < 3; ++c) {
      const float* v = &input.vertices[input.triangles[t * 3 + c] * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    // Widening by the border catches triangles just outside a tile: with 16 m tiles and a 1.5 m
    // border, a triangle spanning 10 to 15 m gives floor(16.5 / 16) = 1 at its far end, so tile 1
    // gets it as well as tile 0. The clamp handles the outer edges, where the index could be -1 or
    // the tile count.
    auto tileIndex = [](float coordinate, float origin, float size, int count) {
      return std::clamp(static_cast<int>(std::floor((coordinate - origin) / size)), 0, count - 1);
    };
    const int x0 = tileIndex(minX - border, input.bmin[0], tileWidth, tilesX);
    const int x1 = tileIndex(maxX + border, input.bmin[0], tileWidth, tilesX);
    const int y0 = tileIndex(minZ - border, input.bmin[2], tileDepth, tilesY);
    const int y1 = tileIndex(maxZ + border, input.bmin[2], tileDepth, tilesY);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x)
        tileTriangles[static_cast<size_t>(y) * tilesX + x].push_back(t);
    }
  }

  // Tiles are independent: worker threads take them in turn, then the mesh takes them in order.
  const int tileCount = tilesX * tilesY;
  // Sized in full before the workers start, because they write to its elements while others do the
  // same.
  std::vector<TileResult> tiles(tileCount);
  std::atomic<int> nextTile{0};
  auto work = [&] {
    // The atomic increment hands out each index once, so a slow tile holds up one thread while the
    // others carry on.
    for (int i = nextTile++; i < tileCount; i = nextTile++) {
      if (tileTriangles[i].empty()) continue;
      const int x = i % tilesX;
      const int y = i / tilesX;
      rcConfig tileCfg = cfg;
      tileCfg.bmin[0] = input.bmin[0] + static_cast<float>(x) * tileWidth - border;
      // Height is not split: tiles share one vertical origin and range, so their cell heights line
      // up at the seams.
      tileCfg.bmin[1] = input.bmin[1];
      tileCfg.bmin[2] = input.bmin[2] + static_cast<float>(y) * tileDepth - border;
      tileCfg.bmax[0] = input.bmin[0] + static_cast<float>(x + 1) * tileWidth + border;
      tileCfg.bmax[1] = input.bmax[1];
      tileCfg.bmax[2] = input.bmin[2] + static_cast<float>(y + 1) * tileDepth + border;
      tiles[i] = buildTile(input, tileTriangles[i], tileCfg, settings, x, y);
    }
  };
  const int threadCount = std::min(bakeThreads(settings), tileCount);
  {
    // The calling thread works too, so one thread fewer is started. Leaving this block joins the
    // workers; the results must not be read before that.
    std::vector<std::jthread> workers;
    for (int t = 1; t < threadCount; ++t) workers.emplace_back(work);
    work();
  }

  struct BuiltTile {
    TileResult tile;
    int x, y;
  };
  std::vector<BuiltTile> built;
  int maxPolys = 1;
  for (int i = 0; i < tileCount; ++i) {
    // Going in tile order makes the reported error that of the lowest failing tile, whichever
    // thread finished first.
    if (!tiles[i].error.empty()) return failure(tiles[i].error);
    if (!tiles[i].data) continue;
    maxPolys = std::max(maxPolys, tiles[i].polyCount);
    built.push_back({std::move(tiles[i]), i % tilesX, i / tilesX});
  }
  if (built.empty()) return failure("nothing in the geometry is walkable");

  // A reference holds tile index, polygon index and salt. 100 tiles take 7 bits, which leaves 15
  // of the 22, or 32,768 polygons in the largest tile.
  const int tileBits = bitsFor(tilesX * tilesY);
  const int polyBits = bitsFor(maxPolys);
  if (tileBits + polyBits > kTileAndPolyBits) {
    return failure("too many tiles and polygons for 32-bit polygon references; use larger tiles");
  }
  dtNavMeshParams params{};
  // The origin without the border. Detour finds a position's tile by dividing its offset from here
  // by the tile size, which must agree with the tileX and tileY stored by buildTile.
  rcVcopy(params.orig, input.bmin);
  params.tileWidth = tileWidth;
  params.tileHeight = tileDepth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;

  std::unique_ptr<dtNavMesh, NavMesh::MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return failure("could not create the mesh");
  for (BuiltTile& b : built) {
    if (dtStatusFailed(
            mesh->addTile(b.tile.data.get(), b.tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      return failure("could not add a tile");
    }
    // Released after addTile has succeeded: on failure the unique_ptr still owns the bytes and
    // frees them, and keeping it after success would free them twice.
    b.tile.data.release();  // the mesh frees it now
  }
  // The query keeps a plain pointer to the mesh, so the mesh must outlive it; NavMesh declares the
  // mesh first, which destroys the query first.
  std::unique_ptr<dtNavMeshQuery, NavMesh::QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), NavMesh::kQueryNodes))) {
    return failure("could not create the mesh query");
  }
  // NavMesh's constructor is private and open to this class as a friend, which std::make_shared
  // could not use.
  return NavMeshBuildResult{
      std::shared_ptr<NavMesh>(new NavMesh(std::move(mesh), std::move(query), settings)), {}};
}

}  // namespace bv::navigation
