#pragma once
// A baked navigation mesh: owns the Detour mesh and a query object for the queries below.
// Made by NavMeshBuilder; read-only once built.
//
// Threading: the queries share one search state, so call them from one thread at a time
// (the main thread in the runtime). Agents (NavCrowd) use their own search state and may
// share the mesh with these queries on the same thread.

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_settings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace bv::navigation {

enum class NavPathStatus {
  Complete,  // reaches the destination (or its nearest point on the mesh)
  Partial,   // the destination cannot be reached; ends at the reachable point nearest to it
  Invalid,   // no path: the start or the destination is off the mesh
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vector3> corners;  // start, turning points, end; empty when invalid
  float length() const;
};

struct NavRaycastHit {
  bool hit = false;    // the line left the walkable surface before its end
  Vector3 position;    // where it left it, or the end of the line
  Vector3 normal;      // horizontal normal of the edge that was hit; zero when no hit
  float distance = 0;  // horizontal distance from the start to `position`
};

class NavMesh {
 public:
  // How far off the mesh a point may lie for path ends: 2 m sideways, 4 m up or down.
  static constexpr Vector3 kDefaultSearchExtents{2.0f, 4.0f, 2.0f};
  // Search nodes of the mesh's own query.
  static constexpr int kQueryNodes = 2048;

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Nearest point on the mesh inside the box of the given half extents around `point`.
  std::optional<Vector3> nearestPoint(Vector3 point,
                                      Vector3 halfExtents = kDefaultSearchExtents) const;
  // Nearest point on the mesh no farther than maxDistance from `point`.
  std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
  // Shortest path over the mesh; both ends are first moved to their nearest mesh points.
  NavPath findPath(Vector3 from, Vector3 to, Vector3 halfExtents = kDefaultSearchExtents) const;
  // Walks the straight line from `from` (moved onto the mesh) towards `to` over the surface.
  NavRaycastHit raycast(Vector3 from, Vector3 to) const;

  const NavMeshBuildSettings& settings() const { return settings_; }
  int tileCount() const;
  int polygonCount() const;

  // For the agents in this module.
  dtNavMesh* detourMesh() const { return mesh_.get(); }

 private:
  friend class NavMeshBuilder;
  friend class NavMeshFile;
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  NavMesh(std::unique_ptr<dtNavMesh, MeshDeleter> mesh,
          std::unique_ptr<dtNavMeshQuery, QueryDeleter> query, NavMeshBuildSettings settings);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  NavMeshBuildSettings settings_;
};

}  // namespace bv::navigation
