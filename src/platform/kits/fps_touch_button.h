#pragma once
// An on-screen button of the first-person controls: an input source that holds the virtual button
// `button` while the primary pointer is pressed on its screen box (or between `press` and
// `release`, for bindings). It reads the pointer the input layer saw last frame, so a touch takes
// effect one frame later. One pointer: a second finger on another control is not seen.

#include <string>

#include "platform/core/component.h"
#include "platform/input/input_source.h"

namespace bv::kits {

class FpsTouchButton : public Behaviour, public input::InputSource {
  BV_COMPONENT(FpsTouchButton, Behaviour)
 public:
  std::string button;

  void press() { pressed_ = true; }
  void release() { pressed_ = false; }
  [[nodiscard]] bool held() const { return held_; }

  void sample(input::SourceFrame& frame) override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<FpsTouchButton>& t);

 private:
  bool pressed_ = false;
  bool held_ = false;
  bool registered_ = false;
};

}  // namespace bv::kits
