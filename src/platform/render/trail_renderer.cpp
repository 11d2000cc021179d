/*
 * Keeps an object's recent positions in a queue ordered by time. While enabled, the trail is in
 * the RenderSystem's list and gets one record() call per frame, which trims expired points from
 * the front before it may append at the back.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"

namespace bv::render {

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor);
}

Vector3 TrailRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return points_[static_cast<size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::positions() const {
  std::vector<Vector3> result;
  result.reserve(points_.size());
  for (const Point& p : points_) result.push_back(p.position);
  return result;
}

void TrailRenderer::record(double now) {
  while (!points_.empty() && points_.front().time < now - time) points_.pop_front();
  // Expiry has already run, so a trail that no longer emits still shrinks away.
  if (!emitting) return;
  Vector3 position = transform().position();
  // Distance is measured from the last kept point: at 0.1, two moves of 0.06 in one direction add
  // a point after the second.
  if (points_.empty() ||
      Vector3::distance(points_.back().position, position) >= minVertexDistance) {
    points_.push_back({position, now});
  }
}

void TrailRenderer::onEnable() {
  runtime().service<RenderSystem>().add(*this);
}
void TrailRenderer::onDisable() {
  runtime().service<RenderSystem>().remove(*this);
}

}  // namespace bv::render
