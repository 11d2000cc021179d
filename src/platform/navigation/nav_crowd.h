#pragma once
// Agents walking on a NavMesh. Each agent follows a path corridor (Detour) with its own
// steering: it accelerates towards the next corner of the string-pulled path, brakes to stop
// at its stopping distance, turns its facing at its angular speed, and is pushed apart from
// other agents it overlaps. See docs/navigation.md for the full contract.
//
// Semantics in short:
// - setDestination moves the destination to the nearest mesh point (within the destination
//   extents) at once and returns false when there is none, or no mesh, or the agent is
//   disabled; the path itself is computed by the next update: pathPending is true until then.
//   A destination that cannot be reached gives a partial path to the reachable point nearest
//   to it.
// - remainingDistance: the length of the path left to walk; 0 with no path, infinity while
//   a path is pending.
// - Arrival: once the remaining distance is at most the stopping distance the agent stops
//   (velocity zero) and stays; the path is kept until a new destination, resetPath or warp.
// - isStopped: the agent brakes at its acceleration and holds; clearing it walks on.
// - A disabled agent neither moves nor pushes; disabling drops its path.
// - An agent off the mesh (or with no mesh at all) stands still; each update retries to place
//   it, and the first failure after being placed (or added) is logged once.
//
// Threading: main thread only. update() touches every agent; nothing is thread-safe.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_agent_params.h"
#include "platform/navigation/nav_mesh.h"

class dtNavMeshQuery;
class dtProximityGrid;

namespace bv::navigation {

struct NavCrowdSettings {
  // How far from the mesh an agent may stand (or be warped to) and still be placed on it.
  Vector3 placementExtents{2.0f, 4.0f, 2.0f};
  // How far from the mesh a destination may be and still be moved onto it.
  Vector3 destinationExtents{10.0f, 10.0f, 10.0f};
  int maxPathPolygons = 512;  // longer corridors are cut: the agent walks the first part
  int maxSearchNodes = 8192;  // A* node budget per path; a search that runs out is partial
};

class NavCrowd {
 public:
  using LogSink = std::function<void(const std::string&)>;

  explicit NavCrowd(LogSink log = {}, NavCrowdSettings settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Replaces the mesh (null removes it). Every agent drops its path and is placed on the
  // new mesh by the next update.
  void setNavMesh(std::shared_ptr<NavMesh> mesh);
  const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }
  void setLogSink(LogSink log) { log_ = std::move(log); }

  // The name only labels log lines. Invalid params are replaced by the defaults.
  NavAgentId addAgent(Vector3 position, const NavAgentParams& params = {}, std::string name = {});
  void removeAgent(NavAgentId id);
  bool contains(NavAgentId id) const;
  int agentCount() const { return liveCount_; }

  // Returns false, changing nothing, for an unknown agent or a negative or non-finite value.
  bool setParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams params(NavAgentId id) const;

  bool setDestination(NavAgentId id, Vector3 destination);
  void resetPath(NavAgentId id);
  void setStopped(NavAgentId id, bool stopped);
  void setEnabled(NavAgentId id, bool enabled);
  // Places the agent at the nearest mesh point within the placement extents and drops its
  // path. Returns false when there is none: the agent then stands at `position`, off the mesh.
  bool warp(NavAgentId id, Vector3 position);
  // The facing is yaw only; tilt in `rotation` is dropped.
  void setRotation(NavAgentId id, Quaternion rotation);

  Vector3 position(NavAgentId id) const;
  Quaternion rotation(NavAgentId id) const;
  // The unit, level direction the agent faces.
  Vector3 facing(NavAgentId id) const;
  Vector3 velocity(NavAgentId id) const;
  // The destination as moved onto the mesh (the end of a partial path once it is known).
  Vector3 destination(NavAgentId id) const;
  float remainingDistance(NavAgentId id) const;
  bool pathPending(NavAgentId id) const;
  bool hasPath(NavAgentId id) const;
  NavPathStatus pathStatus(NavAgentId id) const;
  bool isStopped(NavAgentId id) const;
  bool isEnabled(NavAgentId id) const;
  bool isOnNavMesh(NavAgentId id) const;
  bool hasArrived(NavAgentId id) const;

  // Advances every agent by dt seconds: pending paths first, then steering, pushing apart
  // and the moves. dt <= 0 computes pending paths but moves nothing.
  void update(float dt);

 private:
  struct Agent;
  Agent* find(NavAgentId id);
  const Agent* find(NavAgentId id) const;
  bool place(Agent& agent, Vector3 position);
  void reportOffMesh(Agent& agent);
  void computePath(Agent& agent);
  void refreshCorners(Agent& agent, float dt);
  void steer(Agent& agent, float dt);
  void separate(const std::vector<uint32_t>& active);
  void move(Agent& agent, float dt);
  float measureRemaining(const Agent& agent) const;

  LogSink log_;
  NavCrowdSettings settings_;
  std::shared_ptr<NavMesh> mesh_;
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  struct GridDeleter {
    void operator()(dtProximityGrid* grid) const;
  };
  std::unique_ptr<dtProximityGrid, GridDeleter> grid_;
  int gridCapacity_ = 0;
  std::vector<std::unique_ptr<Agent>> agents_;
  std::vector<uint32_t> freeSlots_;
  int liveCount_ = 0;
  // Buffers reused every update, so that stepping allocates nothing.
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace bv::navigation
