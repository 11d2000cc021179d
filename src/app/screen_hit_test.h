#pragma once
// Whether a finger at a UI object's screen point would land on that object, judged from the
// same laid-out UI the window draws and taps (frontend::UiLayout): the top-most graphic that
// catches taps at the point must be the object or inside it. Scripts' `click` and `tap`, and
// the autopilot's presses and its reading of what is shown, ask this first, so a button under
// a dialog, a banner or a cover is neither pressed through it nor read as on screen.

#include <string>
#include <vector>

#include "frontend/ui_layout.h"
#include "platform/math/vector2.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::app {

enum class TapOutcome {
  Reaches,      // the tap lands on the object (or inside it)
  Covered,      // another element on top catches it
  Transparent,  // nothing of the object catches taps there
  OffScreen,    // the object's point is outside the screen
  NotJudged,    // not laid out by a screen-space canvas (world objects, bare widgets)
};

struct TapCheck {
  TapOutcome outcome = TapOutcome::NotJudged;
  std::string reason;  // "PATH is covered by COVER at (X, Y)", empty when it reaches
  bool stopped() const { return outcome != TapOutcome::Reaches && outcome != TapOutcome::NotJudged; }
};

// A tap at `point` (screen pixels from the bottom left, on a screen of the event system's size).
TapCheck checkTap(Runtime& runtime, const GameObject& target, Vector2 point);
// The same at the centre of the object's laid-out box.
TapCheck checkTap(Runtime& runtime, const GameObject& target);

// The laid-out UI of the current frame, built once a frame (the autopilot reads it many times
// a frame) and again after anything was pressed.
class ScreenLayoutCache {
 public:
  const std::vector<frontend::UiElement>& elements(Runtime& runtime);
  void invalidate() { frame_ = -1; }

 private:
  int frame_ = -1;
  std::vector<frontend::UiElement> elements_;
  frontend::UiLayout layout_;
};

}  // namespace bv::app
