#pragma once
// Where a finger touches an object on the screen, and the touch itself, for the script
// driver's `tap PATH`. A UI object (one with a RectTransform under a screen-space canvas) is
// touched at the centre of its laid-out box; any other object at its position projected by
// the main camera. The touch is a one-frame press of the primary pointer through the scripted
// input source, so it reaches whatever reads the pointer (point queries, drag handlers); a UI
// Button or Toggle on the object is also operated through the event system, which is how a
// finger reaches widgets here (it does not hit-test screen positions).

#include <optional>
#include <string>

#include "platform/math/vector2.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::app {

struct ScreenPoint {
  std::optional<Vector2> pixels;  // from the bottom left of the screen
  std::string error;              // why the object cannot be touched, when no pixels
};

ScreenPoint screenPointOf(Runtime& runtime, const GameObject& object);

// Touches the active object at `path`; an error text, empty on success.
std::string tapObject(Runtime& runtime, const std::string& path);

}  // namespace bv::app
