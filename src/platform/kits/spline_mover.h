#pragma once
// Moves its object along a smooth path through `waypoints` at `speed` units per second of game
// time, facing along the path when `orientToPath` is set. A `loop` path closes back to its
// first waypoint and goes round for ever; an open one stops at its last waypoint.
//
// The path is built from the waypoints' positions when the mover starts (and by `rebuild`);
// the object is placed at its start then. Fewer than two waypoints: the object stays put.
// `ChangeSpeed` may be called at any time (a negative speed is taken as 0). Main thread only.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/kits/spline_path.h"

namespace bv::kits {

class SplineMover : public Behaviour {
  BV_COMPONENT(SplineMover, Behaviour)
 public:
  // ---- designer settings
  std::vector<Ref<Transform>> waypoints;
  float speed = 2.0f;
  bool loop = true;
  bool orientToPath = true;

  void ChangeSpeed(float newSpeed);
  void rebuild();
  [[nodiscard]] float travelled() const { return travelled_; }
  [[nodiscard]] const SplinePath& path() const { return path_; }
  // An open path whose end has been reached.
  [[nodiscard]] bool finished() const;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<SplineMover>& t);

 private:
  void place();

  SplinePath path_;
  float travelled_ = 0.0f;
};

}  // namespace bv::kits
