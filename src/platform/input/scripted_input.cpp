/*
 * Acts as an input device driven by code: calls set buttons, keys, axes and a pointer, and
 * sample() reports that state to Input. Each held state sits in a Latch, which keeps a press and
 * release made between two samples visible for one sample. sample() uses up that debt, so it must
 * run once per frame.
 */
#include "platform/input/scripted_input.h"

#include <cmath>

namespace bv::input {

void ScriptedInput::Latch::press() {
  if (held) return;
  held = true;
  seen = false;
}

void ScriptedInput::Latch::release() {
  if (!held) return;
  held = false;
  // No sample has seen this press, so the next one still reports it, once.
  if (!seen) owed = true;
}

bool ScriptedInput::Latch::sample() {
  bool result = held || owed;
  owed = false;
  seen = true;
  return result;
}

void ScriptedInput::hold(std::string_view button) { buttons_[std::string(button)].press(); }

void ScriptedInput::release(std::string_view button) {
  auto it = buttons_.find(button);
  if (it != buttons_.end()) it->second.release();
}

void ScriptedInput::press(std::string_view button) {
  hold(button);
  release(button);
}

void ScriptedInput::setAxis(std::string_view axis, float value) {
  axes_[std::string(axis)] = std::isnan(value) ? 0.0f : value;
}

void ScriptedInput::holdKey(Key key) {
  if (key != Key::None && key != Key::Count) keys_[static_cast<size_t>(key)].press();
}

void ScriptedInput::releaseKey(Key key) {
  if (key != Key::None && key != Key::Count) keys_[static_cast<size_t>(key)].release();
}

void ScriptedInput::pressKey(Key key) {
  holdKey(key);
  releaseKey(key);
}

void ScriptedInput::setPointer(Vector2 position, bool pressed) {
  pointerPosition_ = position;
  pointerKnown_ = true;
  if (pressed) {
    pointer_.press();
  } else {
    pointer_.release();
  }
}

void ScriptedInput::tap(Vector2 position) {
  setPointer(position, true);
  setPointer(position, false);
}

// Releases the latches instead of erasing them, so a press not yet sampled still shows for one
// frame. The pointer keeps its last position.
void ScriptedInput::clear() {
  for (auto& [name, latch] : buttons_) latch.release();
  for (Latch& key : keys_) key.release();
  pointer_.release();
  for (auto& [name, value] : axes_) value = 0.0f;
  extraTouches_ = 0;
}

void ScriptedInput::sample(SourceFrame& frame) {
  for (auto& [name, latch] : buttons_) {
    if (latch.sample()) frame.buttons.insert(name);
  }
  for (const auto& [name, value] : axes_) frame.axes[name] = value;
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (keys_[i].sample()) frame.keys.set(i);
  }
  frame.pointerPressed = pointer_.sample();
  frame.pointerKnown = pointerKnown_;
  frame.pointerPosition = pointerPosition_;
  // Uses the sampled result, so a tap finished between frames still counts as one touch.
  frame.touchCount = (frame.pointerPressed ? 1 : 0) + extraTouches_;
}

}  // namespace bv::input
