/*
 * Builds a smooth curve through the given points and answers position and direction by distance
 * along it. The constructor cleans the points, then walks every segment in small steps, adding up
 * chord lengths into a table. Sampling searches that table for the step holding the distance,
 * interpolates the curve parameter there and evaluates the curve once more for the exact position.
 */
#include "platform/kits/spline_path.h"

#include <algorithm>
#include <cmath>

namespace bv::kits {

namespace {

// Knot spacing of the centripetal parameterisation; never zero, so repeated points are safe.
float knotStep(Vector3 a, Vector3 b) { return std::max(std::sqrt(Vector3::distance(a, b)), 1e-4f); }

}  // namespace

SplinePath::SplinePath(std::vector<Vector3> points, bool closed, int stepsPerSegment) {
  // Repeated waypoints add nothing and would make a knot span vanish.
  for (const Vector3& p : points) {
    if (points_.empty() || Vector3::distance(points_.back(), p) > 1e-3f) points_.push_back(p);
  }
  // A closed path already has a segment from last point to first, so a repeated first point at the
  // end is dropped.
  if (points_.size() > 2 && Vector3::distance(points_.front(), points_.back()) <= 1e-3f && closed)
    points_.pop_back();
  // Fewer than three distinct points cannot enclose a loop, so such a path is treated as open.
  closed_ = closed && points_.size() > 2;
  const int segments = segmentCount();
  const int steps = std::max(stepsPerSegment, 1);
  // The table opens with an entry at distance 0. A path without segments keeps only this one,
  // which gives it length 0.
  table_.push_back({0.0f, 0, 0.0f, segments > 0 ? evaluate(0, 0.0f) : Vector3{}});
  Vector3 previous = points_.empty() ? Vector3{} : points_.front();
  float travelled = 0.0f;
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      const Vector3 p = evaluate(s, t);
      travelled += Vector3::distance(previous, p);
      table_.push_back({travelled, s, t, p});
      previous = p;
    }
  }
}

int SplinePath::segmentCount() const {
  const int n = static_cast<int>(points_.size());
  // Four points make four segments when closed, three when open.
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Vector3 SplinePath::point(int index) const {
  const int n = static_cast<int>(points_.size());
  // The double modulo handles negative indices: with n = 4, index -1 gives 3, the last point.
  if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
  // Beyond the ends of an open path: the end point mirrored through its neighbour's, so the
  // path leaves and enters its ends heading along the first and last legs.
  if (index < 0) return points_[0] * 2.0f - points_[1];
  if (index >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
  return points_[static_cast<size_t>(index)];
}

// Needs at least two points. The curve runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only
// shape the bend. Each round blends neighbouring results linearly over the knots: three, then two,
// then one.
Vector3 SplinePath::evaluate(int segment, float t) const {
  const Vector3 p0 = point(segment - 1), p1 = point(segment), p2 = point(segment + 1),
                p3 = point(segment + 2);
  const float t0 = 0.0f;
  const float t1 = t0 + knotStep(p0, p1);
  const float t2 = t1 + knotStep(p1, p2);
  const float t3 = t2 + knotStep(p2, p3);
  const float u = t1 + (t2 - t1) * t;
  const Vector3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
  const Vector3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
  const Vector3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
  const Vector3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
  const Vector3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
  return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

SplinePath::Sample SplinePath::sample(float distance) const {
  if (points_.empty()) return {};
  const float total = length();
  if (table_.size() < 2 || total <= 0.0f) return {points_.front(), {}};
  float d = closed_ ? std::fmod(distance, total) : std::clamp(distance, 0.0f, total);
  // fmod keeps the sign, so on a closed path of length 10 a distance of -3 becomes 7.
  if (d < 0.0f) d += total;
  // Starting at the second entry guarantees that upper - 1 exists. At exactly the full length
  // nothing is greater, so the last entry is used.
  auto upper = std::upper_bound(table_.begin() + 1, table_.end(), d,
                                [](float v, const Entry& e) { return v < e.distance; });
  if (upper == table_.end()) upper = table_.end() - 1;
  const Entry& hi = *upper;
  const Entry& lo = *(upper - 1);
  const float span = hi.distance - lo.distance;
  const float f = span > 0.0f ? (d - lo.distance) / span : 0.0f;
  // Entries of one segment share it; the first entry of a segment starts at t = 0.
  const float t0 = lo.segment == hi.segment ? lo.t : 0.0f;
  // With 4 steps per segment, halfway between segment 0's end (t = 1) and segment 1's first step
  // (t = 0.25) gives t = 0.125 in segment 1.
  const float t = t0 + (hi.t - t0) * f;
  const Vector3 a = lo.segment == hi.segment ? lo.position : evaluate(hi.segment, t0);
  const Vector3 b = hi.position;
  // The direction is that of the chord across the table step, so it is constant between two
  // entries.
  Vector3 tangent = b - a;
  const float m = tangent.magnitude();
  return {evaluate(hi.segment, t), m > 0.0f ? tangent / m : Vector3{}};
}

}  // namespace bv::kits
