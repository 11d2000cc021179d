#pragma once
// TrailRenderer: the recent path of its object. At the end of every frame (RenderSystem)
// it drops points older than `time` seconds of game time and, while `emitting`, appends
// the transform's world position when it is at least `minVertexDistance` from the last
// point. Points are oldest first. clear() forgets them all. Main thread only.

#include <deque>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace bv::render {

class TrailRenderer : public Renderer {
  BV_COMPONENT(TrailRenderer, Renderer)
 public:
  float time = 5.0f;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Zero outside 0..positionCount()-1.
  Vector3 getPosition(int index) const;
  std::vector<Vector3> positions() const;
  void clear() { points_.clear(); }

  // One recording step at game time `now` (RenderSystem, end of frame).
  void record(double now);

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<TrailRenderer>& t);

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  std::deque<Point> points_;
};

}  // namespace bv::render
