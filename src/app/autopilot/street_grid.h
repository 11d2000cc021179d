#pragma once
// The free-mode city's streets as a driver knows them: a grid of straight streets meeting at
// crossings, read from the road loop the traffic follows (its waypoints stand at the
// crossings of the outer streets, so their x and z values are the streets' middles). A chase
// in the city is driven from crossing to crossing, the way a driver keeps to the streets,
// until the car it chases is on the same street and ahead. A turn at a crossing is steered
// from a few metres before it towards a point a few metres into the new street, so a car
// takes it in one sweep rather than stopping in the crossing to turn round.

#include <optional>
#include <vector>

#include "platform/math/vector3.h"

namespace bv {
class Runtime;
}

namespace bv::app::autopilot {

class StreetGrid {
 public:
  // The city's grid; nullopt when no road loop is in the scene.
  static std::optional<StreetGrid> read(const Runtime& runtime);
  StreetGrid(std::vector<float> streetsX, std::vector<float> streetsZ);

  // Where a car at `position` heading along `forward` drives next to reach `target`: the
  // target itself once both are on one street and it lies ahead (or close), else the crossing
  // of the route along the streets it is driving to, or the way into the next street while
  // it turns. The route is kept from call to call.
  Vector3 next(Vector3 position, Vector3 forward, Vector3 target);

 private:
  struct Crossing {
    int i = -1, j = -1;
    bool valid() const { return i >= 0; }
    bool operator==(const Crossing&) const = default;
  };
  // The crossing to drive to from `position` along `forward` towards `goal`: a neighbour of
  // the crossing `from` (when given), else an end of the stretch of street the car is on.
  Crossing choose(Vector3 position, Vector3 forward, Crossing from, Vector3 goal) const;
  bool onOneStreet(Vector3 a, Vector3 b) const;
  Vector3 at(Crossing c) const;
  Crossing nearestCrossing(Vector3 p) const;
  // Index of the street line nearest to `value` among `lines`, and how far off it lies.
  static int nearestLine(const std::vector<float>& lines, float value, float* off);

  std::vector<float> xs_;  // the north-south streets' middles, west to east
  std::vector<float> zs_;  // the east-west streets' middles, south to north
  Crossing heading_;       // the crossing the car drives to
  Crossing turning_;       // the crossing it turns at, while it turns
};

}  // namespace bv::app::autopilot
