/*
 * Registers itself as an input source while enabled and adds its button name to each sampled frame
 * in which it is held by pointer or by binding.
 */
#include "platform/kits/fps_touch_button.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/fps_touch_area.h"

namespace bv::kits {

void FpsTouchButton::onEnable() {
  // The flag keeps registration and removal paired, so the source is not added twice.
  if (registered_) return;
  runtime().service<input::Input>().addSource(*this);
  registered_ = true;
}

void FpsTouchButton::onDisable() {
  if (!registered_) return;
  // At the end of a run the input service may already be gone.
  if (auto* in = runtime().findService<input::Input>()) in->removeSource(*this);
  registered_ = false;
  // Cleared so that a button disabled while held does not come back pressed.
  held_ = pressed_ = false;
}

void FpsTouchButton::sample(input::SourceFrame& frame) {
  const input::Input& in = runtime().service<input::Input>();
  bool touched = in.getMouseButton(0) && screenRectOf(gameObject()).contains(in.mousePosition());
  // `pressed_` persists between samples until `release`, while the touch is judged afresh each
  // time.
  held_ = pressed_ || touched;
  if (held_ && !button.empty()) frame.buttons.insert(button);
}

void FpsTouchButton::reflect(TypeBuilder<FpsTouchButton>& t) {
  t.field("button", &FpsTouchButton::button)
      .method("press", &FpsTouchButton::press)
      .method("release", &FpsTouchButton::release);
}

}  // namespace bv::kits
