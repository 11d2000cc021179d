// NavCrowd's update: paths, steering, pushing apart, moving over the surface.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/navigation/detour_coordinates.h"
#include "platform/navigation/detour_support.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_crowd_agent.h"

namespace bv::navigation {
namespace {

// Kept corners are refreshed at least this often, and every step within kCornerNear of the
// first one (where the next turn comes into view).
constexpr float kCornerMaxAge = 0.25f;
// Age alone is not enough: at 3.5 m/s an agent covers 0.875 m in 0.25 s and could run past a
// corner.
constexpr float kCornerNear = 0.75f;
// Arrival tolerance, so that float rounding never leaves an agent creeping forever.
constexpr float kArrivalSlack = 0.01f;
// Below this speed the direction of travel is noise: the facing holds.
constexpr float kFacingMinSpeed = 0.1f;
// Bounds the neighbour list of each agent; in a denser crowd the overlaps beyond the eighth are
// left alone for that update.
constexpr int kMaxNeighbours = 8;
constexpr int kSeparationIterations = 4;
// Part of an overlap resolved per iteration; below 1 so that crowds settle instead of ringing.
constexpr float kSeparationFactor = 0.7f;

Vector3 horizontal(Vector3 v) {
  return {v.x, 0, v.z};
}

// Turns by at most maxDegrees about the up axis. At 120 degrees per second and a step of 0.02 s
// that is 2.4 degrees. Flattening and normalising again keeps the facing level and of unit length
// despite rounding.
Vector3 turnTowards(Vector3 facing, Vector3 direction, float maxDegrees) {
  const float angle = Vector3::signedAngle(facing, direction, Vector3::up());
  const float turn = std::clamp(angle, -maxDegrees, maxDegrees);
  Vector3 turned = Quaternion::angleAxis(turn, Vector3::up()) * facing;
  turned.y = 0;
  return turned.normalized();
}

}  // namespace

// Works in passes over the whole crowd: all agents plan a move, the planned end points are pushed
// apart together, and only then does anyone move. Steering and separation therefore see every
// agent at the same moment, whatever its slot.
void NavCrowd::update(float dt) {
  Scratch& s = *scratch_;
  std::vector<uint32_t>& active = s.active;
  active.clear();
  for (auto& owned : agents_) {
    Agent& agent = *owned;
    if (!agent.alive || !agent.enabled) continue;
    // An agent already on the mesh skips the search. One that cannot be placed stays out of
    // active, so it neither steers nor pushes others, and its pending path waits.
    if (!agent.onMesh && !place(agent, agent.position)) {
      reportOffMesh(agent);
      agent.velocity = agent.ownVelocity = Vector3::zero();
      continue;
    }
    if (agent.pathPending) computePath(agent);
    active.push_back(agent.index);
  }
  // Written as a negation so that a NaN dt stops here too. Past this point dt is positive, which
  // the division in move relies on.
  if (!(dt > 0)) return;

  for (uint32_t index : active) steer(*agents_[index], dt);
  s.candidates.resize(active.size());
  for (size_t k = 0; k < active.size(); ++k) {
    const Agent& agent = *agents_[active[k]];
    s.candidates[k] = agent.position + agent.displacement;
  }
  separate(active);
  for (size_t k = 0; k < active.size(); ++k) {
    Agent& agent = *agents_[active[k]];
    // The candidate now includes the pushes, so the displacement is taken again from it.
    agent.displacement = s.candidates[k] - agent.position;
    move(agent, dt);
  }
}

// Clears pathPending before anything can fail, so an unreachable request is tried once and not on
// every update. It must run while the agent is on the mesh, because the search starts from the
// corridor's first polygon and position.
void NavCrowd::computePath(Agent& agent) {
  Scratch& s = *scratch_;
  agent.pathPending = false;
  agent.arrived = false;
  agent.remainingKnown = false;
  const dtQueryFilter& filter = walkableFilter();
  const DetourPoint targetIn = toDetour(agent.target);
  const DetourPoint extents = toDetourExtents(settings_.destinationExtents);
  float end[3];
  const dtPolyRef endRef = findNearestPoly(*query_, targetIn.data(), extents.data(), end);
  const dtPolyRef startRef = agent.corridor.getFirstPoly();
  float start[3];
  dtVcopy(start, agent.corridor.getPos());
  if (endRef == 0 || startRef == 0) {
    agent.hasPath = false;
    agent.pathStatus = NavPathStatus::Invalid;
    return;
  }

  // A destination that moved within the polygon the corridor already ends in (a chased
  // target, mostly) keeps the corridor: only its end point changes.
  int count = 0;
  // The polygons are copied to the scratch buffer so that both branches end in the same
  // setCorridor call. The buffer fits them, as it has the same capacity as the corridor.
  if (agent.hasPath && agent.corridor.getLastPoly() == endRef) {
    count = agent.corridor.getPathCount();
    std::memcpy(s.path.data(), agent.corridor.getPath(), sizeof(dtPolyRef) * count);
  } else {
    const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, s.path.data(),
                                             &count, settings_.maxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
      agent.hasPath = false;
      agent.pathStatus = NavPathStatus::Invalid;
      // Drops the polygons of the former path, leaving the corridor as just the agent's own spot.
      agent.corridor.reset(startRef, start);
      return;
    }
  }
  // The last polygon differs from the wanted one when the goal is unreachable, the node budget ran
  // out or the path was cut at maxPathPolygons. The end then moves to the closest point of the
  // last polygon, and target follows, so destination reports where the agent will really go.
  const bool partial = s.path[count - 1] != endRef;
  if (partial) query_->closestPointOnPoly(s.path[count - 1], end, end, nullptr);
  agent.corridor.setCorridor(end, s.path.data(), count);
  agent.cornersValid = false;
  agent.target = fromDetour(end);
  agent.hasPath = true;
  agent.pathStatus = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Keeps the cached corners until one of the refresh conditions holds. A kept set only ages here;
// steer still measures from the current position, so the distance to the first corner stays up to
// date.
void NavCrowd::refreshCorners(Agent& agent, float dt) {
  bool refresh = !agent.cornersValid || agent.corridor.getFirstPoly() != agent.cornersFrom ||
                 agent.cornersAge >= kCornerMaxAge;
  if (!refresh && agent.cornerCount > 0) {
    const Vector3 toFirst = horizontal(fromDetour(agent.corners) - agent.position);
    refresh = toFirst.sqrMagnitude() < kCornerNear * kCornerNear;
  }
  if (!refresh) {
    agent.cornersAge += dt;
    return;
  }
  dtPolyRef refs[Agent::kMaxCorners];
  agent.cornerCount = agent.corridor.findCorners(
      agent.corners, agent.cornerFlags, refs, Agent::kMaxCorners, query_.get(), &walkableFilter());
  agent.cornersValid = true;
  agent.cornersFrom = agent.corridor.getFirstPoly();
  agent.cornersAge = 0;
}

// Plans one horizontal move without touching the position. It sums the path through the known
// corners, checks for arrival, picks a desired velocity and approaches it within the acceleration
// limit. Without a path, when arrived or when stopped, the desired velocity stays zero and the
// agent brakes.
void NavCrowd::steer(Agent& agent, float dt) {
  agent.displacement = Vector3::zero();
  agent.arriving = false;
  const NavAgentParams& p = agent.params;
  Vector3 desired;
  Vector3 toNext;
  bool endInSight = false;  // the next corner is the end of the path
  float toStop = std::numeric_limits<float>::infinity();

  if (agent.hasPath && !agent.arrived) {
    refreshCorners(agent, dt);
    const int n = agent.cornerCount;
    const float* corners = agent.corners;
    const unsigned char* flags = agent.cornerFlags;
    float left = 0;
    Vector3 previous = agent.position;
    for (int i = 0; i < n; ++i) {
      const Vector3 corner = fromDetour(&corners[i * 3]);
      left += Vector3::distance(previous, corner);
      previous = corner;
    }
    // With the end among the corners, left is the whole remaining path. Otherwise it covers only
    // the first few corners, and toStop stays infinite so that nothing brakes or arrives early.
    // With no corners left is 0, which counts as arrived.
    const bool endKnown = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END);
    // Tested before the stopped flag, so a stopped agent already within range still arrives.
    if (endKnown && left <= p.stoppingDistance + kArrivalSlack) {
      agent.arrived = true;
      agent.ownVelocity = Vector3::zero();
      return;
    }
    if (endKnown) toStop = left - p.stoppingDistance;
    if (n > 0 && !agent.stopped) {
      toNext = horizontal(fromDetour(&corners[0]) - agent.position);
      endInSight = n == 1;
      // The highest speed from which the agent can still brake within toStop is sqrt(2 * a * d).
      // At acceleration 8 with 0.25 m left that is 2 m/s; with 1 m left it is 4 m/s, so the
      // default top speed of 3.5 applies.
      float speed = p.speed;
      if (endKnown && p.autoBraking)
        speed = std::min(speed, std::sqrt(2 * p.acceleration * toStop));
      desired = toNext.normalized() * speed;
    }
  }

  // Limits the change of the whole velocity vector, so sharp turns cost time as well: acceleration
  // 8 over 0.02 s allows a change of 0.16 m/s.
  Vector3 velocity = Vector3::moveTowards(agent.ownVelocity, desired, p.acceleration * dt);
  Vector3 step = velocity * dt;
  if (endInSight && step.magnitude() >= toStop) {
    // The stopping point is within this step: land on it exactly.
    step = toNext.normalized() * toStop;
    agent.arriving = true;
  } else if (std::isfinite(toStop) && step.magnitude() > toStop) {
    // The end is known but the agent is braking to a stop or has a corner left to round. The step
    // is only shortened, and arrival is left to a later update.
    step = step.normalized() * toStop;
  }
  agent.ownVelocity = velocity;
  agent.displacement = step;
}

// Pushes the planned positions in candidates apart, not the agents themselves. Grid items and
// neighbour entries are indices into active and candidates, not agent slots, so they hold for this
// update only.
void NavCrowd::separate(const std::vector<uint32_t>& active) {
  Scratch& s = *scratch_;
  // The grid names agents with 16 bits; any beyond that many are not pushed.
  const int count = static_cast<int>(std::min<size_t>(active.size(), 65535));
  if (count < 2) return;

  float maxRadius = 0;
  for (uint32_t index : active) maxRadius = std::max(maxRadius, agents_[index]->params.radius);
  // Cells as wide as the largest agent keep each query to a few cells, and the floor of 0.5 stops
  // tiny agents from making the cells very small. The exact comparison below works because equal
  // radii give the same float again.
  const float cellSize = std::max(2 * maxRadius, 0.5f);
  if (!grid_ || count > gridCapacity_ || grid_->getCellSize() != cellSize) {
    // Room for twice the present count, so a slowly growing crowd does not rebuild the grid each
    // time: 100 agents reserve 200 entries.
    gridCapacity_ = std::max(count * 2, 64);
    grid_.reset(dtAllocProximityGrid());
    if (!grid_ || !grid_->init(gridCapacity_, cellSize)) {
      grid_.reset();
      return;
    }
  }
  grid_->clear();
  for (int k = 0; k < count; ++k) {
    // Each agent is added as a point, so it takes one cell and one pool entry. World x and z serve
    // directly, since adding and querying use the same axes.
    grid_->addItem(static_cast<unsigned short>(k), s.candidates[k].x, s.candidates[k].z,
                   s.candidates[k].x, s.candidates[k].z);
  }

  // Neighbours once per update, from where the agents mean to go.
  s.neighbours.assign(static_cast<size_t>(count) * kMaxNeighbours, -1);
  unsigned short found[64];
  for (int k = 0; k < count; ++k) {
    const Agent& a = *agents_[active[k]];
    // Adding the largest radius of all finds every agent that could touch this one, even a wide
    // one whose centre is far off. The exact pair radius is tested below.
    const float reach = a.params.radius + maxRadius;
    const Vector3 c = s.candidates[k];
    const int hits =
        grid_->queryItems(c.x - reach, c.z - reach, c.x + reach, c.z + reach, found, 64);
    int kept = 0;
    for (int h = 0; h < hits && kept < kMaxNeighbours; ++h) {
      const int j = found[h];
      if (j == k) continue;
      const Agent& b = *agents_[active[j]];
      const Vector3 d = horizontal(s.candidates[j] - c);
      const float r = a.params.radius + b.params.radius;
      // The factor applies to squared distance, so pairs up to about 1.095 times the touching
      // distance are kept. Pushes in the iterations below may bring such a pair into contact.
      if (d.sqrMagnitude() > r * r * 1.2f) continue;
      s.neighbours[static_cast<size_t>(k) * kMaxNeighbours + kept++] = j;
    }
  }

  s.pushes.resize(count);
  for (int iteration = 0; iteration < kSeparationIterations; ++iteration) {
    for (int k = 0; k < count; ++k) {
      const Agent& a = *agents_[active[k]];
      Vector3 push;
      int overlaps = 0;
      for (int n = 0; n < kMaxNeighbours; ++n) {
        const int j = s.neighbours[static_cast<size_t>(k) * kMaxNeighbours + n];
        if (j < 0) break;
        const Agent& b = *agents_[active[j]];
        // Agents on different floors pass freely: two agents 2 m tall and 3 m apart in height do
        // not overlap.
        if (std::abs(s.candidates[k].y - s.candidates[j].y) >=
            (a.params.height + b.params.height) / 2) {
          continue;
        }
        Vector3 away = horizontal(s.candidates[k] - s.candidates[j]);
        const float r = a.params.radius + b.params.radius;
        const float distance = away.magnitude();
        if (distance >= r) continue;
        // Agents on the same spot part along x, the lower index to the left.
        away = distance > 1e-4f ? away / distance : Vector3{k < j ? -1.0f : 1.0f, 0, 0};
        // Each of the pair takes half. With radii of 0.5 and centres 0.6 apart the overlap is 0.4,
        // so each moves 0.14 and the distance becomes 0.88 after one iteration.
        push += away * ((r - distance) * 0.5f * kSeparationFactor);
        ++overlaps;
      }
      // The average, not the sum, keeps an agent squeezed by many others from being flung away.
      s.pushes[k] = overlaps ? push / static_cast<float>(overlaps) : Vector3::zero();
    }
    // Applied only after all pushes are computed, so both agents of a pair worked from the same
    // positions and the result does not depend on their order.
    for (int k = 0; k < count; ++k) s.candidates[k] += s.pushes[k];
  }
}

// The corridor has the last word on where the agent ends up: it slides the move along the mesh and
// updates its own polygons. Reading the position back from it keeps the two in step.
void NavCrowd::move(Agent& agent, float dt) {
  const Vector3 from = agent.position;
  const Vector3 wanted = from + agent.displacement;
  // A resting agent skips the mesh query and keeps its cached remaining distance.
  if (agent.displacement.sqrMagnitude() > 0) {
    const DetourPoint to = toDetour(wanted);
    agent.corridor.movePosition(to.data(), query_.get(), &walkableFilter());
    agent.position = fromDetour(agent.corridor.getPos());
    agent.remainingKnown = false;
  }
  agent.velocity = (agent.position - from) / dt;

  // Blocked by a wall or an agent: the lost speed is lost, not stored up.
  const float actual = horizontal(agent.velocity).magnitude();
  // Only ever lowers the speed: an agent at 3.5 m/s that got just 0.02 m ahead in 0.02 s goes on
  // from 1 m/s. A push from behind does not add to its own velocity.
  if (agent.ownVelocity.magnitude() > actual) {
    agent.ownVelocity = agent.ownVelocity.normalized() * actual;
  }
  // Uses the agent's own velocity, so being shoved aside does not turn it.
  if (agent.ownVelocity.magnitude() > kFacingMinSpeed) {
    agent.facing = turnTowards(agent.facing, agent.ownVelocity, agent.params.angularSpeed * dt);
  }
  // If the mesh cut the move short, the agent has not arrived yet, and the distance check in steer
  // decides in a later update.
  if (agent.arriving && horizontal(agent.position - wanted).magnitude() < kArrivalSlack) {
    agent.arrived = true;
    agent.ownVelocity = agent.velocity = Vector3::zero();
  }
}

// String-pulls the whole corridor, not just the next corners, and adds up the segments including
// height differences. The stopping distance is not subtracted. It writes into the shared scratch
// buffer although it is const, so two calls must not run at once.
float NavCrowd::measureRemaining(const Agent& agent) const {
  if (!agent.onMesh || !query_) return std::numeric_limits<float>::infinity();
  Scratch& s = *scratch_;
  int count = 0;
  const int capacity = static_cast<int>(s.straight.size() / 3);
  query_->findStraightPath(agent.corridor.getPos(), agent.corridor.getTarget(),
                           agent.corridor.getPath(), agent.corridor.getPathCount(),
                           s.straight.data(), nullptr, nullptr, &count, capacity);
  float total = 0;
  for (int i = 1; i < count; ++i) {
    total +=
        Vector3::distance(fromDetour(&s.straight[(i - 1) * 3]), fromDetour(&s.straight[i * 3]));
  }
  return total;
}

}  // namespace bv::navigation
