/*
 * Turns the samples of several input sources into named axes and buttons, keys and a pointer. Each
 * input() call merges the sources into one frame, advances every entry by it and moves the current
 * key and pointer state into the "before" state. The getters only read that result, so their
 * answers hold until the next input(), and the down and up queries compare the last two calls.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"

namespace bv::input {

Input::Input(Runtime& runtime)
    : Input(runtime, runtime.service<ProjectSettings>().config().input) {}

Input::Input(Runtime& runtime, InputConfig config)
    : runtime_(runtime), scripted_(std::make_unique<ScriptedInput>()) {
  // Being first in the list, the scripted source's pointer position wins over other sources while
  // none of them is pressed.
  sources_.push_back(scripted_.get());
  configure(std::move(config));
}

Input::~Input() = default;

// Replaces all entries and their state, so a button held across the call reports down again at the
// next input(). Unknown names may be reported once more.
void Input::configure(InputConfig config) {
  entries_.clear();
  reported_.clear();
  for (AxisConfig& axis : config.axes) {
    Entry entry;
    entry.isAxis = true;
    entry.axis = std::move(axis);
    // The name is copied because it serves both as the key and inside the entry, which is moved
    // from in the same call.
    std::string name = entry.axis.name;
    entries_.emplace(std::move(name), std::move(entry));
  }
  for (ButtonConfig& button : config.buttons) {
    Entry entry;
    entry.button = std::move(button);
    std::string name = entry.button.name;
    // emplace() keeps an existing entry, so on a shared name the axis wins over the button, and
    // the first of two duplicates wins.
    entries_.emplace(std::move(name), std::move(entry));
  }
}

bool Input::hasAxis(std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.isAxis;
}

bool Input::hasButton(std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && !it->second.isAxis;
}

void Input::addSource(InputSource& source) {
  // A source listed twice would have its touches counted twice. Only the pointer is stored, so the
  // source must outlive its registration.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void Input::removeSource(InputSource& source) {
  if (&source == scripted_.get()) return;
  std::erase(sources_, &source);
}

// wantAxis affects only the wording of the error. A button read as an axis gives its value, and an
// axis read as a button is held while its raw value is not zero.
const Input::Entry* Input::lookUp(std::string_view name, bool wantAxis) const {
  auto it = entries_.find(name);
  if (it != entries_.end()) return &it->second;
  // Axes and buttons share one name space, so one report per name is enough.
  if (reported_.insert(std::string(name)).second) {
    runtime_.log().error(std::string("Input: unknown ") + (wantAxis ? "axis" : "button") + " '" +
                         std::string(name) + "'");
  }
  return nullptr;
}

float Input::getAxis(std::string_view name) const {
  const Entry* e = lookUp(name, true);
  return e ? e->value : 0.0f;
}

float Input::getAxisRaw(std::string_view name) const {
  const Entry* e = lookUp(name, true);
  return e ? e->raw : 0.0f;
}

bool Input::getButton(std::string_view name) const {
  const Entry* e = lookUp(name, false);
  return e && e->held;
}

bool Input::getButtonDown(std::string_view name) const {
  const Entry* e = lookUp(name, false);
  return e && e->held && !e->heldBefore;
}

bool Input::getButtonUp(std::string_view name) const {
  const Entry* e = lookUp(name, false);
  return e && !e->held && e->heldBefore;
}

void Input::resetInputAxes() {
  for (auto& [name, entry] : entries_) {
    // raw and held stay as they are, so an axis still pushed climbs again from 0 at the next
    // input().
    if (entry.isAxis && entry.axis.kind == AxisKind::Analog) entry.value = 0.0f;
  }
}

bool Input::getKey(Key key) const {
  auto i = static_cast<size_t>(key);
  // The range check comes first because test() throws on an index outside the set.
  return i < kKeyCount && keys_.test(i);
}

bool Input::getKeyDown(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < kKeyCount && keys_.test(i) && !keysBefore_.test(i);
}

bool Input::getKeyUp(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < kKeyCount && !keys_.test(i) && keysBefore_.test(i);
}

bool Input::anyKey() const { return keys_.any() || pointer_; }

void Input::input() {
  SourceFrame frame;
  bool positionFromPress = false;
  // sample() must not add or remove sources, as that would invalidate this loop.
  for (InputSource* source : sources_) {
    SourceFrame part;
    source->sample(part);
    frame.buttons.insert(part.buttons.begin(), part.buttons.end());
    for (const auto& [name, value] : part.axes) {
      float& slot = frame.axes[name];
      // The largest magnitude wins: 0.3 and -0.8 give -0.8. Values are not summed, and a tie keeps
      // the earlier source.
      if (std::fabs(value) > std::fabs(slot)) slot = value;
    }
    frame.keys |= part.keys;
    frame.touchCount += part.touchCount;
    // The first pressed source with a known position decides; without one, the first known
    // position does. A press therefore replaces the position of an earlier idle source.
    if (part.pointerKnown && !positionFromPress && (part.pointerPressed || !frame.pointerKnown)) {
      frame.pointerPosition = part.pointerPosition;
      frame.pointerKnown = true;
      positionFromPress = part.pointerPressed;
    }
    frame.pointerPressed = frame.pointerPressed || part.pointerPressed;
  }
  float dt = runtime_.time().unscaledDeltaTime();
  for (auto& [name, entry] : entries_) advance(entry, frame, dt);
  // The old state must be saved before it is overwritten, or down and up would never be seen.
  keysBefore_ = keys_;
  keys_ = frame.keys;
  pointerBefore_ = pointer_;
  pointer_ = frame.pointerPressed;
  if (frame.pointerKnown) pointerPosition_ = frame.pointerPosition;
  touchCount_ = frame.touchCount;
  // Touch takes over at any time and then stays; keys or pointer set the kind only while it is
  // still None.
  if (touchCount_ > 0) {
    inputKind_ = InputKind::Touch;
  } else if (inputKind_ == InputKind::None && (keys_.any() || pointer_)) {
    inputKind_ = InputKind::KeysAndMouse;
  }
}

void Input::advance(Entry& entry, const SourceFrame& frame, float dt) {
  entry.heldBefore = entry.held;
  auto setValue = frame.axes.find(entry.isAxis ? entry.axis.name : entry.button.name);
  float input = setValue != frame.axes.end() ? setValue->second : 0.0f;
  // Infinity wins the merge by magnitude, so it has to be dropped here.
  if (!std::isfinite(input)) input = 0.0f;

  if (!entry.isAxis) {
    bool held = frame.buttons.contains(entry.button.name);
    for (Key k : entry.button.keys) held = held || frame.keys.test(static_cast<size_t>(k));
    entry.held = held;
    // A source may set a button's value by name without holding it: 0.4 with no key down reads as
    // 0.4, yet getButton() is false.
    entry.raw = entry.value = std::max(held ? 1.0f : 0.0f, input);
    return;
  }

  const AxisConfig& axis = entry.axis;
  auto anyHeld = [&frame](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [&frame](Key k) { return frame.keys.test(static_cast<size_t>(k)); });
  };
  // Both directions held cancel out, like a person pressing left and right.
  float fromKeys = (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
  // A key beats a weaker stick, 1 over 0.6, but not a larger delta such as 5.
  if (std::fabs(fromKeys) > std::fabs(input)) input = fromKeys;
  if (std::fabs(input) < axis.deadZone) input = 0.0f;

  if (axis.kind == AxisKind::Delta) {
    // Neither clamped nor scaled by dt: an input of 12 at sensitivity 0.1 gives 1.2.
    entry.raw = entry.value = input * axis.sensitivity;
  } else {
    float target = std::clamp(input, -1.0f, 1.0f);
    entry.raw = target;
    float& v = entry.value;
    if (target != 0.0f) {
      // With snap, a reversal starts from 0: at -0.6 with target 1, sensitivity 3 and dt 0.1, the
      // value becomes 0.3 instead of -0.3.
      if (axis.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
      v = mathf::moveTowards(v, target, axis.sensitivity * dt);
    } else {
      v = mathf::moveTowards(v, 0.0f, axis.gravity * dt);
    }
  }
  // Follows raw, so an analog axis counts as released at once while its value still glides back to
  // 0.
  entry.held = entry.raw != 0.0f;
}

}  // namespace bv::input
