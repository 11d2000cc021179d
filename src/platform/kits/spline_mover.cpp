/*
 * Turns waypoint transforms into a SplinePath and advances a distance along it each frame.
 * Starting or rebuilding resets that distance to zero; update then adds speed times frame time,
 * and place samples the path and writes the transform. Waypoints moved later have no effect until
 * the next rebuild.
 */
#include "platform/kits/spline_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/quaternion.h"

namespace bv::kits {

void SplineMover::ChangeSpeed(float newSpeed) { speed = std::max(newSpeed, 0.0f); }

void SplineMover::rebuild() {
  std::vector<Vector3> points;
  points.reserve(waypoints.size());
  for (const Ref<Transform>& w : waypoints) {
    // Empty references are skipped, so the path joins the remaining waypoints directly.
    if (const Transform* t = w.get()) points.push_back(t->position());
  }
  path_ = SplinePath(std::move(points), loop);
  travelled_ = 0.0f;
  if (path_.length() > 0.0f) place();
}

bool SplineMover::finished() const {
  return !path_.closed() && path_.length() > 0.0f && travelled_ >= path_.length();
}

void SplineMover::start() { rebuild(); }

void SplineMover::update() {
  if (path_.length() <= 0.0f || finished()) return;
  // Clamped here too, because speed is a public field that can be set without ChangeSpeed. On an
  // open path of length 10, going from 9.9 to 10.2 still places the object at the end, since
  // sample clamps; the next update then stops.
  travelled_ += std::max(speed, 0.0f) * runtime().time().deltaTime();
  // Keep the distance small on a closed path so float precision never runs out.
  if (path_.closed()) travelled_ = std::fmod(travelled_, path_.length());
  place();
}

void SplineMover::place() {
  const SplinePath::Sample s = path_.sample(travelled_);
  // With no direction to face, the object keeps its current rotation.
  if (orientToPath && s.tangent.sqrMagnitude() > 0.0f) {
    transform().setPositionAndRotation(s.position, Quaternion::lookRotation(s.tangent));
  } else {
    transform().setPosition(s.position);
  }
}

void SplineMover::reflect(TypeBuilder<SplineMover>& t) {
  t.field("waypoints", &SplineMover::waypoints)
      .field("speed", &SplineMover::speed)
      .field("loop", &SplineMover::loop)
      .field("orientToPath", &SplineMover::orientToPath)
      .method("ChangeSpeed", &SplineMover::ChangeSpeed);
}

}  // namespace bv::kits
