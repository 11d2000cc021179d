#pragma once
// The on-screen walking stick: an input source that, while the primary pointer pressed on its
// screen box stays down, sets the two axes from the pointer's offset from the box's centre,
// `radius` pixels giving full deflection. Like the buttons it reads last frame's pointer.

#include <string>

#include "platform/core/component.h"
#include "platform/input/input_source.h"
#include "platform/math/vector2.h"

namespace bv::kits {

class FpsTouchJoystick : public Behaviour, public input::InputSource {
  BV_COMPONENT(FpsTouchJoystick, Behaviour)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 100.0f;

  [[nodiscard]] Vector2 deflection() const { return deflection_; }

  void sample(input::SourceFrame& frame) override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<FpsTouchJoystick>& t);

 private:
  bool dragging_ = false;
  bool registered_ = false;
  Vector2 deflection_;
};

}  // namespace bv::kits
