#pragma once
// Input: the runtime's input service (runtime.service<input::Input>()). Once per frame, in
// the input phase (before start and update), it samples its sources and advances the
// per-frame state that every read during that frame sees: behaviours' update and
// fixedUpdate, routines and the script driver all read the same snapshot.
//
// Names come from the project configuration (ProjectSettings). Reading an axis or button
// name that is not configured logs "Input: unknown axis 'X'" (or button) once per name and
// reads 0 / false.
//
// - Axes: getAxisRaw is the input after the dead zone (analog axes clamped to [-1, 1]);
//   getAxis moves towards it by `sensitivity` units per second, back towards 0 by `gravity`
//   (and jumps to 0 first on a reversal when `snap`); delta axes are the input times
//   `sensitivity`, both raw and smoothed. Smoothing uses the real frame time, so it keeps
//   working at time scale 0. A button read as an axis is the larger of 1-if-held and the
//   value a source set for its name; an axis read as a button is held while its raw value
//   is not 0.
// - Buttons and keys: held, pressed this frame (true in exactly one frame per press),
//   released this frame (exactly one frame per release).
// - Pointer: the primary pointer (first touch or mouse button 0), its screen position in
//   pixels from the bottom left, and the number of touches.
// - Cursor: lock state and visibility are plain state for the front end.
// Main thread only.

#include <bitset>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/input/project_config.h"
#include "platform/input/scripted_input.h"

namespace bv {
class Runtime;
}

namespace bv::input {

enum class CursorLockMode { None, Locked, Confined };

// How the player plays, as the input so far shows it: the first key or mouse press says keys
// and mouse, any touch says touch (a touch after keys switches over; keys after a touch do not
// switch back, so a hand on a touch screen's keyboard keeps its controls). None before either.
enum class InputKind { None, Touch, KeysAndMouse };

class Input final : public Subsystem {
 public:
  explicit Input(Runtime& runtime);
  Input(Runtime& runtime, InputConfig config);
  ~Input() override;

  // Replaces the axes and buttons; their state starts again at rest.
  void configure(InputConfig config);
  bool hasAxis(std::string_view name) const;
  bool hasButton(std::string_view name) const;

  // The scripted source, always the first source.
  ScriptedInput& scripted() { return *scripted_; }
  // Further sources (keyboard, touch front ends). The source must outlive its registration.
  void addSource(InputSource& source);
  void removeSource(InputSource& source);

  float getAxis(std::string_view name) const;
  float getAxisRaw(std::string_view name) const;
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  // Zeroes every smoothed axis (they rise again from 0 while input is held).
  void resetInputAxes();

  bool getKey(Key key) const;
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  bool anyKey() const;

  // Button 0 is the primary pointer; other buttons read false.
  bool getMouseButton(int button) const { return button == 0 && pointer_; }
  bool getMouseButtonDown(int button) const { return button == 0 && pointer_ && !pointerBefore_; }
  bool getMouseButtonUp(int button) const { return button == 0 && !pointer_ && pointerBefore_; }
  Vector2 mousePosition() const { return pointerPosition_; }
  int touchCount() const { return touchCount_; }
  InputKind inputKind() const { return inputKind_; }

  CursorLockMode cursorLockState() const { return lockState_; }
  void setCursorLockState(CursorLockMode mode) { lockState_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  int order() const override { return -100; }  // before other subsystems' input hooks
  void input() override;

 private:
  struct Entry {
    bool isAxis = false;
    AxisConfig axis;      // when isAxis
    ButtonConfig button;  // when not
    float raw = 0.0f;
    float value = 0.0f;
    bool held = false;
    bool heldBefore = false;
  };

  const Entry* lookUp(std::string_view name, bool wantAxis) const;
  void advance(Entry& entry, const SourceFrame& frame, float dt);

  Runtime& runtime_;
  std::unique_ptr<ScriptedInput> scripted_;
  std::vector<InputSource*> sources_;
  std::map<std::string, Entry, std::less<>> entries_;
  mutable std::set<std::string, std::less<>> reported_;
  std::bitset<kKeyCount> keys_;
  std::bitset<kKeyCount> keysBefore_;
  bool pointer_ = false;
  bool pointerBefore_ = false;
  Vector2 pointerPosition_;
  int touchCount_ = 0;
  InputKind inputKind_ = InputKind::None;
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
};

}  // namespace bv::input
