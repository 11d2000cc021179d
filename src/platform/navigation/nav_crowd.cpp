/*
 * Keeps the agents of a crowd in reusable slots and answers the calls that add, place, direct and
 * query them; the walking itself happens in update. Calls that take an id first turn it into a
 * live agent through find and fall back to a neutral result when there is none. setDestination
 * only records a target and a pending flag, and the next update computes the path. The mesh, its
 * search query and the agents' corridors belong together, so replacing the mesh drops every path
 * and placement.
 */
#include "platform/navigation/nav_crowd.h"

#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/navigation/detour_coordinates.h"
#include "platform/navigation/detour_support.h"
#include "platform/navigation/nav_crowd_agent.h"

namespace bv::navigation {
namespace {

// Radius and height must be above zero, while speed, acceleration, angular speed and stopping
// distance may be zero. The finite test also turns away NaN and infinity, which would spread into
// positions.
bool validParams(const NavAgentParams& p) {
  auto ok = [](float v) { return std::isfinite(v) && v >= 0; };
  return ok(p.radius) && p.radius > 0 && ok(p.height) && p.height > 0 && ok(p.speed) &&
         ok(p.acceleration) && ok(p.angularSpeed) && ok(p.stoppingDistance);
}

std::string label(const std::string& name, uint32_t index) {
  return name.empty() ? "agent " + std::to_string(index) : "agent \"" + name + "\"";
}

}  // namespace

// Detour objects come from Detour's own allocator, so they must go back through its matching free
// call, not delete.
void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}
void NavCrowd::GridDeleter::operator()(dtProximityGrid* grid) const {
  dtFreeProximityGrid(grid);
}

NavCrowd::NavCrowd(LogSink log, NavCrowdSettings settings)
    : log_(std::move(log)), settings_(settings), scratch_(std::make_unique<Scratch>()) {
  // The limits are forced before the buffers are sized from them. The default of 512 polygons
  // gives 514 straight-path points of three floats each, 1542 floats in all.
  settings_.maxPathPolygons = std::max(settings_.maxPathPolygons, 8);
  settings_.maxSearchNodes = std::clamp(settings_.maxSearchNodes, 64, 65535);
  scratch_->path.resize(settings_.maxPathPolygons);
  scratch_->straight.resize(static_cast<size_t>(settings_.maxPathPolygons + 2) * 3);
}

// Defaulted here because Agent and Scratch are incomplete in the header, and unique_ptr needs the
// full types to destroy them.
NavCrowd::~NavCrowd() = default;

// The query points into the mesh, so it is released before the mesh may go. If no query can be
// made the mesh is dropped too, so a set mesh_ implies a usable query_.
void NavCrowd::setNavMesh(std::shared_ptr<NavMesh> mesh) {
  query_.reset();
  mesh_ = std::move(mesh);
  if (mesh_) {
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_->detourMesh(), settings_.maxSearchNodes))) {
      query_.reset();
      mesh_.reset();
      if (log_) log_("Navigation: could not create the path search; agents have no mesh");
    }
  }
  // The corridors hold polygon references of the old mesh. Clearing onMesh makes update place each
  // agent anew before its corridor is used again. Parameters and the stopped and enabled flags
  // survive.
  for (auto& agent : agents_) {
    if (!agent->alive) continue;
    agent->dropPath();
    agent->onMesh = false;
    agent->offMeshReported = false;
    agent->velocity = agent->ownVelocity = Vector3::zero();
  }
}

// A reused slot keeps its generation, already raised by removeAgent, and its corridor buffer,
// which is set up once per slot. A failed placement still adds the agent: it stands at the given
// position until an update can place it.
NavAgentId NavCrowd::addAgent(Vector3 position, const NavAgentParams& params, std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(agents_.size());
    agents_.push_back(std::make_unique<Agent>());
    agents_.back()->index = index;
    agents_.back()->corridor.init(settings_.maxPathPolygons);
  }
  Agent& agent = *agents_[index];
  const uint32_t generation = agent.generation;
  agent.alive = true;
  agent.name = std::move(name);
  agent.params = validParams(params) ? params : NavAgentParams{};
  agent.enabled = true;
  agent.stopped = false;
  agent.offMeshReported = false;
  agent.velocity = agent.ownVelocity = Vector3::zero();
  agent.facing = {0, 0, 1};
  agent.dropPath();
  place(agent, position);
  ++liveCount_;
  return {index, generation};
}

// Raising the generation makes old copies of the id fail in find: once {3, 0} is removed, the next
// agent in slot 3 is {3, 1}. A second removal returns early, so a slot cannot enter freeSlots_
// twice.
void NavCrowd::removeAgent(NavAgentId id) {
  Agent* agent = find(id);
  if (!agent) return;
  agent->alive = false;
  ++agent->generation;
  agent->onMesh = false;
  agent->dropPath();
  freeSlots_.push_back(id.index);
  --liveCount_;
}

// A default id has index UINT32_MAX and fails the bounds check. The returned pointer survives
// growth of agents_, because each Agent is allocated on its own.
NavCrowd::Agent* NavCrowd::find(NavAgentId id) {
  if (id.index >= agents_.size()) return nullptr;
  Agent* agent = agents_[id.index].get();
  return agent->alive && agent->generation == id.generation ? agent : nullptr;
}

const NavCrowd::Agent* NavCrowd::find(NavAgentId id) const {
  return const_cast<NavCrowd*>(this)->find(id);
}

bool NavCrowd::contains(NavAgentId id) const {
  return find(id) != nullptr;
}

// The position is written before the search, so a failed placement leaves the agent at the
// requested point with onMesh false. On success the corridor restarts as a single polygon and the
// agent snaps to the nearest mesh point.
bool NavCrowd::place(Agent& agent, Vector3 position) {
  agent.position = position;
  agent.onMesh = false;
  if (!query_) return false;
  const DetourPoint center = toDetour(position);
  const DetourPoint extents = toDetourExtents(settings_.placementExtents);
  float nearest[3];
  const dtPolyRef ref = findNearestPoly(*query_, center.data(), extents.data(), nearest);
  if (ref == 0) return false;
  agent.corridor.reset(ref, nearest);
  agent.cornersValid = false;
  agent.position = fromDetour(nearest);
  agent.onMesh = true;
  agent.offMeshReported = false;
  agent.remainingKnown = false;
  return true;
}

void NavCrowd::reportOffMesh(Agent& agent) {
  if (agent.offMeshReported) return;
  agent.offMeshReported = true;
  if (!log_) return;
  const std::string who = label(agent.name, agent.index);
  if (!mesh_) {
    log_("Navigation: no navigation mesh; " + who + " stands still");
    return;
  }
  char where[96];
  std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", agent.position.x, agent.position.y,
                agent.position.z);
  log_("Navigation: " + who + " at " + where + " is not on the navigation mesh and stands still");
}

bool NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
  Agent* agent = find(id);
  if (!agent || !validParams(params)) return false;
  // A new stopping distance can leave an arrived agent short of its goal: going from 2 to 0.5 with
  // 2 m left, it has to walk on. steer then decides arrival afresh.
  if (params.stoppingDistance != agent->params.stoppingDistance) agent->arrived = false;
  agent->params = params;
  return true;
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent ? agent->params : NavAgentParams{};
}

// The current path and corridor stay until computePath runs, which can then reuse the corridor.
// For an agent off the mesh the request stays pending until update manages to place it.
bool NavCrowd::setDestination(NavAgentId id, Vector3 destination) {
  Agent* agent = find(id);
  if (!agent || !agent->enabled || !query_) return false;
  const DetourPoint center = toDetour(destination);
  const DetourPoint extents = toDetourExtents(settings_.destinationExtents);
  float nearest[3];
  const dtPolyRef ref = findNearestPoly(*query_, center.data(), extents.data(), nearest);
  if (ref == 0) return false;
  agent->target = fromDetour(nearest);
  agent->pathPending = true;
  agent->arrived = false;
  agent->remainingKnown = false;
  return true;
}

void NavCrowd::resetPath(NavAgentId id) {
  Agent* agent = find(id);
  if (!agent) return;
  agent->dropPath();
  // Cuts the corridor down to the polygon underfoot. The velocity is kept, so a walking agent
  // brakes at its acceleration instead of halting at once.
  if (agent->onMesh)
    agent->corridor.reset(agent->corridor.getFirstPoly(), agent->corridor.getPos());
  agent->cornersValid = false;
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
  if (Agent* agent = find(id)) agent->stopped = stopped;
}

void NavCrowd::setEnabled(NavAgentId id, bool enabled) {
  Agent* agent = find(id);
  // Setting the state it already has must not cost the agent its path.
  if (!agent || agent->enabled == enabled) return;
  agent->enabled = enabled;
  agent->dropPath();
  agent->velocity = agent->ownVelocity = Vector3::zero();
  // Re-placed where it stands by the next update.
  agent->onMesh = false;
  agent->offMeshReported = false;
}

bool NavCrowd::warp(NavAgentId id, Vector3 position) {
  Agent* agent = find(id);
  if (!agent) return false;
  agent->dropPath();
  agent->velocity = agent->ownVelocity = Vector3::zero();
  const bool placed = place(*agent, position);
  // A successful place has already cleared the flag. Clearing it after a failure lets the next
  // update log the new spot.
  if (!placed) agent->offMeshReported = false;
  return placed;
}

void NavCrowd::setRotation(NavAgentId id, Quaternion rotation) {
  Agent* agent = find(id);
  if (!agent) return;
  Vector3 forward = rotation * Vector3::forward();
  forward.y = 0;
  // A rotation that looks straight up or down has no level part to normalise, so the old facing
  // stays.
  if (forward.sqrMagnitude() > 1e-8f) agent->facing = forward.normalized();
}

Vector3 NavCrowd::position(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent ? agent->position : Vector3::zero();
}

Quaternion NavCrowd::rotation(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent ? Quaternion::lookRotation(agent->facing) : Quaternion::identity();
}

Vector3 NavCrowd::facing(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent ? agent->facing : Vector3::forward();
}

Vector3 NavCrowd::velocity(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent ? agent->velocity : Vector3::zero();
}

Vector3 NavCrowd::destination(NavAgentId id) const {
  const Agent* agent = find(id);
  if (!agent) return Vector3::zero();
  return agent->hasPath || agent->pathPending ? agent->target : agent->position;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
  const Agent* agent = find(id);
  if (!agent) return 0;
  if (agent->pathPending) return std::numeric_limits<float>::infinity();
  if (!agent->hasPath) return 0;
  // Measured on the first request and kept until a move or a new path clears the flag, so repeated
  // calls between updates pull the string once.
  if (!agent->remainingKnown) {
    agent->remaining = measureRemaining(*agent);
    agent->remainingKnown = true;
  }
  return agent->remaining;
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->pathPending;
}

bool NavCrowd::hasPath(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->hasPath;
}

NavPathStatus NavCrowd::pathStatus(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->hasPath ? agent->pathStatus : NavPathStatus::Invalid;
}

bool NavCrowd::isStopped(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->stopped;
}

bool NavCrowd::isEnabled(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->enabled;
}

bool NavCrowd::isOnNavMesh(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->onMesh;
}

bool NavCrowd::hasArrived(NavAgentId id) const {
  const Agent* agent = find(id);
  return agent && agent->arrived;
}

}  // namespace bv::navigation
