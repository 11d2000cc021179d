/*
 * Answers point, path and ray queries on a baked Detour mesh. A query converts its points to
 * Detour's coordinates, snaps them to the nearest polygon, runs the Detour call on the one shared
 * query object and converts the result back. A polygon reference of 0 means that nothing was found
 * near the point, and each query turns that into its own empty or blocked result. The tile and
 * polygon counts read the mesh itself and leave the query object alone.
 */
#include "platform/navigation/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>

#include "platform/navigation/detour_coordinates.h"
#include "platform/navigation/detour_support.h"

namespace bv::navigation {
namespace {

// Bounds both the polygon corridor and the corner list of one path. A raycast records an eighth of
// this, 256 polygons.
constexpr int kMaxPathPolygons = 2048;

}  // namespace

// With fewer than two corners the loop does not run, so an invalid path has length 0.
float NavPath::length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i)
    total += Vector3::distance(corners[i - 1], corners[i]);
  return total;
}

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions rather than delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh(std::unique_ptr<dtNavMesh, MeshDeleter> mesh,
                 std::unique_ptr<dtNavMeshQuery, QueryDeleter> query, NavMeshBuildSettings settings)
    : mesh_(std::move(mesh)), query_(std::move(query)), settings_(settings) {}

// Members are destroyed in reverse order of declaration, so the query goes before the mesh it
// points into. Keep mesh_ declared first.
NavMesh::~NavMesh() = default;

std::optional<Vector3> NavMesh::nearestPoint(Vector3 point, Vector3 halfExtents) const {
  const DetourPoint center = toDetour(point);
  const DetourPoint extents = toDetourExtents(halfExtents);
  float nearest[3];
  if (findNearestPoly(*query_, center.data(), extents.data(), nearest) == 0) return std::nullopt;
  return fromDetour(nearest);
}

std::optional<Vector3> NavMesh::samplePosition(Vector3 point, float maxDistance) const {
  // Written as a negated comparison so that NaN is refused as well; a distance of 0 is accepted.
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return std::nullopt;
  std::optional<Vector3> nearest = nearestPoint(point, {maxDistance, maxDistance, maxDistance});
  // The search covers a box, whose corners lie farther away than its half extent. With maxDistance
  // 1, a point offset by 0.9 in both x and z is inside the box but about 1.27 away, so it is
  // dropped here.
  if (!nearest || Vector3::distance(*nearest, point) > maxDistance) return std::nullopt;
  return nearest;
}

NavPath NavMesh::findPath(Vector3 from, Vector3 to, Vector3 halfExtents) const {
  NavPath result;
  const dtQueryFilter& filter = walkableFilter();
  const DetourPoint extents = toDetourExtents(halfExtents);
  const DetourPoint startIn = toDetour(from);
  const DetourPoint endIn = toDetour(to);
  float start[3];
  float end[3];
  const dtPolyRef startRef = findNearestPoly(*query_, startIn.data(), extents.data(), start);
  const dtPolyRef endRef = findNearestPoly(*query_, endIn.data(), extents.data(), end);
  if (startRef == 0 || endRef == 0) return result;

  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int polyCount = 0;
  const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, polys.data(),
                                           &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return result;
  // When the goal cannot be reached, Detour returns the corridor to the polygon it found closest
  // to it. The end point must then move onto that last polygon, because the corners are traced
  // inside the corridor.
  const bool partial = polys[polyCount - 1] != endRef;
  if (partial) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

  std::vector<float> straight(kMaxPathPolygons * 3);
  int cornerCount = 0;
  query_->findStraightPath(start, end, polys.data(), polyCount, straight.data(), nullptr, nullptr,
                           &cornerCount, kMaxPathPolygons);
  result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  result.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) result.corners.push_back(fromDetour(&straight[i * 3]));
  return result;
}

NavRaycastHit NavMesh::raycast(Vector3 from, Vector3 to) const {
  NavRaycastHit result;
  const dtQueryFilter& filter = walkableFilter();
  const DetourPoint extents = toDetourExtents(kDefaultSearchExtents);
  const DetourPoint startIn = toDetour(from);
  float start[3];
  const dtPolyRef startRef = findNearestPoly(*query_, startIn.data(), extents.data(), start);
  if (startRef == 0) {
    // Off the mesh there is no surface to walk: blocked where it starts.
    result.hit = true;
    result.position = from;
    return result;
  }
  const DetourPoint end = toDetour(to);
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolygons / 8];
  int visitedCount = 0;
  query_->raycast(startRef, start, end.data(), &filter, &t, normal, visited, &visitedCount,
                  kMaxPathPolygons / 8);
  // Detour leaves t at FLT_MAX when no wall is met. A hit at t 0.25 on an 8 m line stops after 2
  // m.
  result.hit = t <= 1.0f;
  const float along = result.hit ? t : 1.0f;
  // The ray is traced in the horizontal plane only, so y starts at the snapped start height and is
  // replaced by the surface height of the last polygon visited.
  float position[3] = {start[0] + (end[0] - start[0]) * along, start[1],
                       start[2] + (end[2] - start[2]) * along};
  if (visitedCount > 0) {
    float height = position[1];
    if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], position, &height))) {
      position[1] = height;
    }
  }
  result.position = fromDetour(position);
  if (result.hit) result.normal = fromDetour(normal);
  const float dx = position[0] - start[0];
  const float dz = position[2] - start[2];
  result.distance = std::sqrt(dx * dx + dz * dz);
  return result;
}

int NavMesh::tileCount() const {
  const dtNavMesh& mesh = *mesh_;
  int count = 0;
  // getMaxTiles counts slots, not tiles; an unused slot has no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::polygonCount() const {
  const dtNavMesh& mesh = *mesh_;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace bv::navigation
