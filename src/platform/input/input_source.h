#pragma once
// What one input source reports for one frame. Input asks every source, in the order they
// were added, for a fresh SourceFrame once per frame (in the frame's input phase) and merges
// them: held states with "or", touch counts added, axis values by keeping the one of
// largest magnitude, the pointer position from the first source that reports the pointer
// pressed (else the first that reports a position).

#include <bitset>
#include <map>
#include <set>
#include <string>

#include "platform/input/key.h"
#include "platform/math/vector2.h"

namespace bv::input {

struct SourceFrame {
  std::set<std::string, std::less<>> buttons;          // virtual buttons held
  std::map<std::string, float, std::less<>> axes;      // virtual axis (or button) values
  std::bitset<kKeyCount> keys;                         // keys held
  bool pointerPressed = false;                         // primary pointer (touch, mouse 0)
  bool pointerKnown = false;                           // some source reported a position
  Vector2 pointerPosition;                             // screen pixels, origin bottom left
  int touchCount = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called on the main thread once per frame with an empty frame to fill.
  virtual void sample(SourceFrame& frame) = 0;
};

}  // namespace bv::input
