#pragma once
// EventSystem: the runtime's UI service (runtime.service<ui::EventSystem>()). It operates
// widgets by object path the way a person could, for the script driver, the autopilot and
// tests, and it holds the screen size the canvases scale to.
//
// A widget can be used when, checked in this order:
//   1. the path names an object (Runtime::find; a bare name must match exactly one active
//      object) that is active in the hierarchy;
//   2. the object has the widget (Button or Toggle for click, Slider, Scrollbar,
//      InputField), enabled and interactable (an InputField also not read-only);
//   3. walking up from the object to the root, no enabled CanvasGroup blocks raycasts off,
//      is not interactable or has alpha 0 (the walk stops after a group with
//      ignoreParentGroups), and no Canvas on the way is disabled.
// Alpha 0 counts as "cannot be seen", so it is refused even though the group would still
// catch a tap: a script that taps an invisible button is almost always wrong. Overlap
// between widgets is not tested (no hit-testing of boxes).
//
// Every use is traced: "UI: click Canvas/Menu/Play" before the widget's event runs; a
// refusal is a warning "UI: click Canvas/Menu/Play refused: <reason>" and runs nothing.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector2.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::ui {

class Button;
class Selectable;

struct ClickResult {
  bool ok = false;
  std::string reason;  // why a person could not do it; empty when ok

  explicit operator bool() const { return ok; }
  static ClickResult done() { return {true, {}}; }
  static ClickResult refused(std::string why) { return {false, std::move(why)}; }
};

class EventSystem {
 public:
  explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}

  // Taps a Button (runs onClick) or, when the object has no Button, flips a Toggle.
  ClickResult click(std::string_view path);
  // Drags a Slider / Scrollbar to `value` (clamped by the widget; NaN is refused).
  ClickResult setSliderValue(std::string_view path, float value);
  ClickResult setScrollbarValue(std::string_view path, float value);
  // Types `text` into an InputField, replacing what it held, then ends the edit:
  // onValueChanged once if the text changed, then onEndEdit.
  ClickResult typeText(std::string_view path, std::string_view text);

  // The checks alone: whether a person could use this widget now.
  ClickResult canUse(const Selectable& widget) const;
  // Every Button of the loaded scenes a person could click now, in scene order.
  std::vector<Button*> clickableButtons() const;

  Vector2 screenSize() const { return screenSize_; }
  void setScreenSize(Vector2 pixels) { screenSize_ = pixels; }

 private:
  ClickResult locate(std::string_view path, GameObject*& found) const;
  ClickResult reachable(const GameObject& object) const;
  template <class W>
  ClickResult widgetAt(std::string_view path, W*& widget, const char* typeName) const;
  // Sets a slider's or scroll bar's value as a person dragging it would.
  template <class W>
  ClickResult setValueAt(std::string_view path, float value, const char* typeName,
                         const char* action);
  ClickResult finish(const char* action, std::string_view path, ClickResult result,
                     const std::string& done) const;

  Runtime& runtime_;
  Vector2 screenSize_{1920.0f, 1080.0f};  // a landscape phone
};

}  // namespace bv::ui
