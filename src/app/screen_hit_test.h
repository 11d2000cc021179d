#pragma once
// Whether a finger at a UI object's screen point would land on that object, judged from the
// same laid-out UI the window draws and taps (frontend::UiLayout): the top-most graphic that
// catches taps at the point must be the object or inside it. Scripts' `click` and `tap` ask
// this first, so a button under a dialog, a banner or a cover fails with the cover's name
// instead of being pressed through it.

#include <string>

#include "platform/math/vector2.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::app {

// Empty when a tap at `point` (screen pixels from the bottom left, on a screen of the event
// system's size) reaches `target`; otherwise why not: "covered by PATH" or "transparent".
std::string whatStopsTap(Runtime& runtime, const GameObject& target, Vector2 point);

// The same for a UI object at the centre of its laid-out box; objects not laid out by a
// screen-space canvas are not judged (empty). Off-screen objects give the reason.
std::string whatStopsTap(Runtime& runtime, const GameObject& target);

}  // namespace bv::app
