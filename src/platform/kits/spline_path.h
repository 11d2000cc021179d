#pragma once
// A smooth path through waypoints (centripetal Catmull-Rom, so it never loops or overshoots
// at uneven spacing), open or closed, read by distance along it. The arc length is tabled
// when the path is built, so sampling at a distance is a binary search: cheap enough for
// hundreds of walkers a frame.

#include <vector>

#include "platform/math/vector3.h"

namespace bv::kits {

class SplinePath {
 public:
  struct Sample {
    Vector3 position;
    Vector3 tangent;  // unit length; zero on a path of one point
  };

  SplinePath() = default;
  SplinePath(std::vector<Vector3> points, bool closed, int stepsPerSegment = 16);

  [[nodiscard]] bool empty() const { return points_.empty(); }
  [[nodiscard]] bool closed() const { return closed_; }
  [[nodiscard]] float length() const { return table_.empty() ? 0.0f : table_.back().distance; }
  // The point `distance` along the path: wrapped on a closed path, clamped to the ends of an
  // open one.
  [[nodiscard]] Sample sample(float distance) const;

 private:
  struct Entry {
    float distance;  // from the start of the path
    int segment;
    float t;  // parameter within the segment
    Vector3 position;  // evaluate(segment, t), kept so a sample evaluates the curve once
  };
  [[nodiscard]] int segmentCount() const;
  [[nodiscard]] Vector3 evaluate(int segment, float t) const;
  [[nodiscard]] Vector3 point(int index) const;

  std::vector<Vector3> points_;
  bool closed_ = false;
  std::vector<Entry> table_;
};

}  // namespace bv::kits
