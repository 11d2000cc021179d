#pragma once
// The window's keyboard, mouse and touch screen as an input source. Keys reach Input as keys
// (the project configuration binds them to axes and buttons); mouse buttons and mouse motion
// reach the virtual buttons and axes that the "mouse" section of data/config/project.json
// names:
//   "mouse": {"buttons": [{"name": "Fire1", "button": "Left"}, ...],
//             "axes": [{"name": "Mouse X", "motion": "X"}, ...]}
// The primary pointer is the first finger down, else the left mouse button. A press and
// release between two frames still reads as one frame pressed. Main thread only.

#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input_source.h"
#include "platform/input/key.h"

union SDL_Event;

namespace bv::frontend {

enum class MouseButton { Left, Middle, Right };

struct MouseBindings {
  std::vector<std::pair<std::string, MouseButton>> buttons;
  std::string axisX, axisY;  // virtual delta axes fed by mouse motion; empty for none
};

// Reads the "mouse" section of a project configuration; throws std::invalid_argument naming
// the key for a malformed section. A missing section binds nothing.
MouseBindings readMouseBindings(const nlohmann::json& project);

// SDL's key to the platform's, or Key::None.
input::Key keyFromScancode(int scancode);

class SdlInput final : public input::InputSource {
 public:
  explicit SdlInput(MouseBindings bindings) : bindings_(std::move(bindings)) {}

  // Pointer positions are converted to pixels from the bottom left of a drawable of
  // `width` x `height` pixels, `scale` pixels per window unit.
  void setScreen(float width, float height, float scale) {
    width_ = width;
    height_ = height;
    scale_ = scale;
  }
  void handle(const SDL_Event& event);
  // Everything released (the window lost focus).
  void releaseAll();
  // Mouse motion is multiplied by `scale` before it reaches the look axes.
  void setMotionScale(float scale) { motionScale_ = scale; }
  // The cursor was just captured or let go: the jump of the pointer to or from the window's
  // centre that follows is not a movement of the mouse, so the motion of this frame and the
  // next is dropped.
  void settleMotion() {
    motionX_ = motionY_ = 0.0f;
    settlingFrames_ = 2;
  }

  Vector2 pointerPosition() const { return position_; }
  bool pointerHeld() const { return pointerHeld_; }

  void sample(input::SourceFrame& frame) override;

 private:
  Vector2 toPixels(float x, float y) const { return {x * scale_, height_ - y * scale_}; }

  MouseBindings bindings_;
  float width_ = 1280.0f, height_ = 720.0f, scale_ = 1.0f;
  std::bitset<input::kKeyCount> keys_, keysOwed_;
  bool mouse_[3] = {}, mouseOwed_[3] = {};
  std::map<long long, Vector2> fingers_;  // by finger id, in the order they went down
  std::vector<long long> fingerOrder_;
  bool pointerHeld_ = false, pointerOwed_ = false;
  Vector2 position_;
  bool positionKnown_ = false;
  float motionX_ = 0.0f, motionY_ = 0.0f;
  float motionScale_ = 1.0f;
  int settlingFrames_ = 0;
};

}  // namespace bv::frontend
