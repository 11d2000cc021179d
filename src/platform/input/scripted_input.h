#pragma once
// ScriptedInput: the input source of tests, the script driver and the autopilot. Calls set
// what a person is doing right now; Input reads it in the next frame's input phase.
//
// A press and release between two frames (hold then release, or press()/pressKey()/tap())
// is not lost: the next frame sees it held and pressed this frame, the frame after sees it
// released. Names are not checked here: Input reports unknown names when they are read;
// use Input::hasButton / hasAxis to check a script's names up front.

#include <map>
#include <string>
#include <string_view>

#include "platform/input/input_source.h"

namespace bv::input {

class ScriptedInput final : public InputSource {
 public:
  void hold(std::string_view button);
  void release(std::string_view button);
  void press(std::string_view button);  // held for exactly one frame
  // A virtual axis (or a button read as an axis); stays until changed. NaN reads as 0.
  void setAxis(std::string_view axis, float value);

  void holdKey(Key key);
  void releaseKey(Key key);
  void pressKey(Key key);  // down for exactly one frame

  // Primary pointer (touch or mouse button 0) at a screen position, pressed or not.
  void setPointer(Vector2 position, bool pressed);
  void tap(Vector2 position);  // pressed for exactly one frame, then released there
  // Extra fingers on the screen besides the primary pointer.
  void setExtraTouches(int count) { extraTouches_ = count > 0 ? count : 0; }

  // Releases everything and zeroes every axis.
  void clear();

  void sample(SourceFrame& frame) override;

 private:
  // Held state that keeps a press which was released before any frame saw it.
  struct Latch {
    bool held = false;
    bool seen = false;   // a frame sampled it since it was last pressed
    bool owed = false;   // pressed and released unseen: report held once more
    void press();
    void release();
    bool sample();
  };
  std::map<std::string, Latch, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
  Latch keys_[kKeyCount];
  Latch pointer_;
  Vector2 pointerPosition_;
  bool pointerKnown_ = false;
  int extraTouches_ = 0;
};

}  // namespace bv::input
