#pragma once
// Internal to the navigation module: the state NavCrowd keeps per agent, and its buffers.

#include <DetourPathCorridor.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/navigation/nav_crowd.h"

namespace bv::navigation {

struct NavCrowd::Agent {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool alive = false;
  std::string name;
  NavAgentParams params;
  bool enabled = true;
  bool stopped = false;

  bool onMesh = false;
  bool offMeshReported = false;  // logged since it was last on the mesh (or added)
  dtPathCorridor corridor;       // its start is the agent's position whenever onMesh
  Vector3 position;
  Vector3 velocity;     // actual motion over the last update
  Vector3 ownVelocity;  // horizontal; what steering produced, without pushes
  Vector3 facing{0, 0, 1};

  bool pathPending = false;
  bool hasPath = false;
  bool arrived = false;
  NavPathStatus pathStatus = NavPathStatus::Invalid;
  Vector3 target;  // destination on the mesh

  // The next corners of the string-pulled path (Detour coordinates). String-pulling is the
  // main cost of a step, so they are kept until the agent enters another polygon, nears the
  // first corner, or they grow old; see NavCrowd::steer.
  static constexpr int kMaxCorners = 3;
  float corners[kMaxCorners * 3] = {};
  unsigned char cornerFlags[kMaxCorners] = {};
  int cornerCount = 0;
  bool cornersValid = false;
  dtPolyRef cornersFrom = 0;
  float cornersAge = 0;

  // One update: the planned horizontal move, and whether it ends at the stopping point.
  Vector3 displacement;
  bool arriving = false;

  mutable bool remainingKnown = false;
  mutable float remaining = 0;

  void dropPath() {
    pathPending = false;
    hasPath = false;
    arrived = false;
    pathStatus = NavPathStatus::Invalid;
    remainingKnown = false;
    cornersValid = false;
  }
};

struct NavCrowd::Scratch {
  std::vector<uint32_t> active;  // agents that take part in this update
  std::vector<dtPolyRef> path;
  std::vector<float> straight;
  std::vector<Vector3> candidates;
  std::vector<Vector3> pushes;
  std::vector<int> neighbours;  // kMaxNeighbours per active agent, -1 terminated
};

}  // namespace bv::navigation
