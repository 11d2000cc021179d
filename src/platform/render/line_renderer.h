#pragma once
// LineRenderer: a polyline through its positions, in world space or (useWorldSpace off)
// in the object's local space. Main thread only.

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace bv::render {

class LineRenderer : public Renderer {
  BV_COMPONENT(LineRenderer, Renderer)
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;  // joins the last position back to the first

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with zero positions or drops the last ones; negative counts as 0.
  void setPositionCount(int count);
  // False, with an error line, when the index is outside 0..positionCount()-1.
  bool setPosition(int index, Vector3 position);
  // Zero outside 0..positionCount()-1.
  Vector3 getPosition(int index) const;
  const std::vector<Vector3>& positions() const { return positions_; }
  void setPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  // Position i in world space, whichever space the line is kept in.
  Vector3 worldPosition(int index) const;
  void setWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }

  static void reflect(TypeBuilder<LineRenderer>& t);

 private:
  std::vector<Vector3> positions_;
};

}  // namespace bv::render
