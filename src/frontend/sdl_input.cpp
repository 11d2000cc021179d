/*
 * Collects SDL events into held state and hands it over once per frame. handle updates what is
 * down now and also marks each press as owed, and sample reports held or owed together and then
 * clears the owed marks, so a press that ends before the next frame is not lost. Mouse motion adds
 * up between samples in the same way. The events of a frame must therefore be handled before its
 * sample, and setScreen must match the window for positions to come out right.
 */
#include "frontend/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace bv::frontend {

using input::Key;

namespace {

// The results must match the order of MouseButton, because sample indexes the same arrays with
// that enum. Other buttons give -1, which handle ignores.
int mouseIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
  }
}

// Being noreturn, it lets the parsers below end a chain of choices with it and leave no variable
// unset.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::invalid_argument(where + ": " + what);
}

}  // namespace

MouseBindings readMouseBindings(const nlohmann::json& project) {
  MouseBindings bindings;
  // Reading a missing key from a const json object with [] is undefined, so here and below
  // contains is tested first.
  if (!project.is_object() || !project.contains("mouse")) return bindings;
  const nlohmann::json& mouse = project["mouse"];
  if (!mouse.is_object()) fail("mouse", "expected an object");
  if (mouse.contains("buttons")) {
    const nlohmann::json& list = mouse["buttons"];
    if (!list.is_array()) fail("mouse.buttons", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The index goes into the message, so a bad second entry is reported as mouse.buttons[1].
      std::string where = "mouse.buttons[" + std::to_string(i) + "]";
      const nlohmann::json& b = list[i];
      if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("button") ||
          !b["button"].is_string()) {
        fail(where, "expected {\"name\": ..., \"button\": \"Left\" | \"Middle\" | \"Right\"}");
      }
      std::string which = b["button"].get<std::string>();
      MouseButton button;
      if (which == "Left") button = MouseButton::Left;
      else if (which == "Middle") button = MouseButton::Middle;
      else if (which == "Right") button = MouseButton::Right;
      else fail(where + ".button", "unknown mouse button '" + which + "'");
      // Entries are only appended, so one mouse button may feed several names and several buttons
      // may feed one.
      bindings.buttons.emplace_back(b["name"].get<std::string>(), button);
    }
  }
  if (mouse.contains("axes")) {
    const nlohmann::json& list = mouse["axes"];
    if (!list.is_array()) fail("mouse.axes", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string where = "mouse.axes[" + std::to_string(i) + "]";
      const nlohmann::json& a = list[i];
      if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("motion") ||
          !a["motion"].is_string()) {
        fail(where, "expected {\"name\": ..., \"motion\": \"X\" | \"Y\"}");
      }
      std::string motion = a["motion"].get<std::string>();
      // Each direction holds one name, so a later entry for the same motion replaces an earlier
      // one.
      if (motion == "X") bindings.axisX = a["name"].get<std::string>();
      else if (motion == "Y") bindings.axisY = a["name"].get<std::string>();
      else fail(where + ".motion", "unknown motion '" + motion + "'");
    }
  }
  return bindings;
}

Key keyFromScancode(int scancode) {
  // Relies on Key listing letters, digits from 1 and function keys in unbroken runs like SDL's:
  // the scancode of C is 2 past A and becomes Key::A + 2.
  auto offset = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return offset(Key::A, scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return offset(Key::Alpha1, scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return offset(Key::F1, scancode - SDL_SCANCODE_F1);
  switch (scancode) {
    // SDL places 0 after 9, outside the run from 1, so it needs its own case.
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::None;
  }
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Scancodes name the physical key, so bindings keep their place on other keyboard layouts.
      Key key = keyFromScancode(event.key.keysym.scancode);
      if (key == Key::None) break;
      auto index = static_cast<std::size_t>(key);
      if (event.type == SDL_KEYDOWN) {
        keys_.set(index);
        keysOwed_.set(index);
      } else {
        // Only the held bit is cleared. The owed bit stays until sample has shown the press.
        keys_.reset(index);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      position_ = toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      positionKnown_ = true;
      // While the cursor settles, the position still follows the mouse and only the movement is
      // dropped.
      if (settlingFrames_ > 0) break;
      motionX_ += static_cast<float>(event.motion.xrel) * motionScale_;
      motionY_ -= static_cast<float>(event.motion.yrel) * motionScale_;  // screen y grows upwards
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      int i = mouseIndex(event.button.button);
      if (i < 0) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      mouse_[i] = down;
      if (down) mouseOwed_[i] = true;
      position_ = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      positionKnown_ = true;
      // The left button drives the pointer only while no finger is down, since a finger takes
      // precedence.
      if (i == 0 && fingers_.empty()) {
        pointerHeld_ = down;
        if (down) pointerOwed_ = true;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window; the first finger down is the pointer.
      Vector2 at{event.tfinger.x * width_, height_ - event.tfinger.y * height_};
      long long id = static_cast<long long>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERUP) {
        fingers_.erase(id);
        fingerOrder_.erase(std::remove(fingerOrder_.begin(), fingerOrder_.end(), id), fingerOrder_.end());
      } else {
        // An unknown id counts as a new finger even on a motion event, so a finger still resting
        // on the screen after releaseAll is picked up again when it moves. The separate list is
        // needed because the map sorts by id, not by time.
        if (!fingers_.count(id)) fingerOrder_.push_back(id);
        fingers_[id] = at;
      }
      if (fingerOrder_.empty()) {
        if (event.type == SDL_FINGERUP) position_ = at;
        pointerHeld_ = false;
      } else {
        // When the oldest finger lifts while another is down, the pointer stays held and jumps to
        // the next oldest.
        position_ = fingers_[fingerOrder_.front()];
        pointerHeld_ = true;
        if (event.type == SDL_FINGERDOWN) pointerOwed_ = true;
      }
      positionKnown_ = true;
      break;
    }
    default:
      break;
  }
}

// Clears what is held but not what is owed, so a press not yet sampled still shows for one frame.
void SdlInput::releaseAll() {
  keys_.reset();
  for (bool& m : mouse_) m = false;
  fingers_.clear();
  fingerOrder_.clear();
  pointerHeld_ = false;
}

void SdlInput::sample(input::SourceFrame& frame) {
  frame.keys = keys_ | keysOwed_;
  keysOwed_.reset();
  for (const auto& [name, button] : bindings_.buttons) {
    auto i = static_cast<std::size_t>(button);
    if (mouse_[i] || mouseOwed_[i]) frame.buttons.insert(name);
  }
  for (bool& owed : mouseOwed_) owed = false;
  // settleMotion sets this to 2: the first sample drops the motion and leaves 1, the second leaves
  // 0, and movement counts again from then on.
  if (settlingFrames_ > 0) {
    --settlingFrames_;
    motionX_ = motionY_ = 0.0f;
  }
  // A bound axis is written each frame, even as 0. An empty name means no binding and must not
  // become an axis.
  if (!bindings_.axisX.empty()) frame.axes[bindings_.axisX] = motionX_;
  if (!bindings_.axisY.empty()) frame.axes[bindings_.axisY] = motionY_;
  motionX_ = motionY_ = 0.0f;
  frame.pointerPressed = pointerHeld_ || pointerOwed_;
  pointerOwed_ = false;
  frame.pointerKnown = positionKnown_;
  frame.pointerPosition = position_;
  // Counts only fingers down now, so a tap that began and ended between frames reads as pressed
  // with a count of 0.
  frame.touchCount = static_cast<int>(fingers_.size());
}

}  // namespace bv::frontend
