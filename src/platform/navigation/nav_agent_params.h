#pragma once
// What an agent is and how it moves. Distances in metres, times in seconds, angles in degrees.

#include <cstdint>

namespace bv::navigation {

struct NavAgentParams {
  float radius = 0.5f;            // footprint for agent-to-agent pushing
  float height = 2.0f;            // agents overlap only when their heights do
  float speed = 3.5f;             // top speed along the path
  float acceleration = 8.0f;      // limits speeding up, braking and turning the velocity
  float angularSpeed = 120.0f;    // how fast the facing turns towards the direction of travel
  float stoppingDistance = 0.0f;  // arrived once the path left is this short
  bool autoBraking = true;        // brake so as to stop at the stopping distance
};

// Names one agent of a NavCrowd. Stays invalid after the agent is removed, even if its slot
// is reused.
struct NavAgentId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(NavAgentId, NavAgentId) = default;
};

}  // namespace bv::navigation
