/*
 * Registers as an input source while enabled and turns a pointer drag into two axis values.
 * `dragging_` carries over between samples, so a drag that has begun goes on outside the box until
 * the pointer is lifted.
 */
#include "platform/kits/fps_touch_joystick.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/fps_touch_area.h"

namespace bv::kits {

void FpsTouchJoystick::onEnable() {
  if (registered_) return;
  runtime().service<input::Input>().addSource(*this);
  registered_ = true;
}

void FpsTouchJoystick::onDisable() {
  if (!registered_) return;
  // At the end of a run the input service may already be gone.
  if (auto* in = runtime().findService<input::Input>()) in->removeSource(*this);
  registered_ = dragging_ = false;
  deflection_ = {};
}

void FpsTouchJoystick::sample(input::SourceFrame& frame) {
  const input::Input& in = runtime().service<input::Input>();
  Rect box = screenRectOf(gameObject());
  bool down = in.getMouseButton(0);
  if (!down) dragging_ = false;
  // Only the start of a drag needs the pointer inside the box; a held pointer that slides in also
  // starts one.
  if (down && !dragging_ && box.contains(in.mousePosition())) dragging_ = true;
  // A radius of zero or less would break the division below. Returning here leaves both axes of
  // the frame unwritten.
  if (!dragging_ || radius <= 0.0f) {
    deflection_ = {};
    return;
  }
  Vector2 offset = in.mousePosition() - box.center();
  // Each axis is clamped on its own, so a corner can reach 1 on both. With radius 100, an offset
  // of (50, -150) gives (0.5, -1).
  deflection_ = {std::clamp(offset.x / radius, -1.0f, 1.0f), std::clamp(offset.y / radius, -1.0f, 1.0f)};
  frame.axes[horizontalAxis] = deflection_.x;
  frame.axes[verticalAxis] = deflection_.y;
}

void FpsTouchJoystick::reflect(TypeBuilder<FpsTouchJoystick>& t) {
  t.field("horizontalAxis", &FpsTouchJoystick::horizontalAxis)
      .field("verticalAxis", &FpsTouchJoystick::verticalAxis)
      .field("radius", &FpsTouchJoystick::radius);
}

}  // namespace bv::kits
