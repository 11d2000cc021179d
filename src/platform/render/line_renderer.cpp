/*
 * Stores a polyline's points behind bounds-checked access and converts them to world space on
 * request. Writes outside the range are logged and refused, while reads there quietly give zero.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"

namespace bv::render {

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  // The points are private, so they are registered through their getter and setter rather than as
  // a field.
  t.property<std::vector<Vector3>>("positions", &LineRenderer::positions,
                                   &LineRenderer::setPositions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop);
}

void LineRenderer::setPositionCount(int count) {
  // Clamping comes before the cast, as a negative count would turn into a huge size_t.
  positions_.resize(static_cast<size_t>(count > 0 ? count : 0));
}

bool LineRenderer::setPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    logError("LineRenderer on '" + gameObject().path() + "': position index " +
             std::to_string(index) + " is out of range (" + std::to_string(positionCount()) +
             " positions)");
    return false;
  }
  positions_[static_cast<size_t>(index)] = position;
  return true;
}

Vector3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<size_t>(index)];
}

Vector3 LineRenderer::worldPosition(int index) const {
  Vector3 p = getPosition(index);
  // An out-of-range index in local space gives the object's origin, because the zero point is
  // still transformed.
  return useWorldSpace ? p : transform().transformPoint(p);
}

}  // namespace bv::render
