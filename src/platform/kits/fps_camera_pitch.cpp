/*
 * Keeps the player's aim and the recoil kick as separate angles and writes their clamped sum to
 * the object's local rotation. `start` takes aim, yaw and roll from the rotation the object was
 * placed with; each update then adds look input, shrinks the kick and applies both. Because the
 * kick is separate, the view returns to the aim once it has decayed.
 */
#include "platform/kits/fps_camera_pitch.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace bv::kits {

void FpsCameraPitch::start() {
  Vector3 euler = transform().localEulerAngles();
  yaw_ = euler.y;
  roll_ = euler.z;
  rotationY_ = mathf::clamp(-mathf::wrapAngle(euler.x), minimumY, maximumY);
}

void FpsCameraPitch::update() {
  auto& input = runtime().service<input::Input>();
  float sens = input.getButton(aimButton) ? aimSensitivity : sensitivity;
  rotationY_ = mathf::clamp(rotationY_ + input.getAxis(lookAxis) * sens, minimumY, maximumY);
  // At the default 20 degrees per second, a 5 degree kick is gone after a quarter of a second.
  kick_ = mathf::moveTowards(kick_, 0.0f, recoverySpeed * runtime().time().deltaTime());
  apply();
}

void FpsCameraPitch::kick(float degrees) {
  if (!enabled()) return;  // the view is held (by the aim assist): a shot does not jolt it
  kick_ += degrees;
  apply();
}

void FpsCameraPitch::dorecoil(float /*amount*/) {}

void FpsCameraPitch::apply() {
  // Clamped again because the sum can pass a limit that the aim alone keeps: 58 plus a kick of 5
  // is held at 60.
  float total = std::clamp(rotationY_ + kick_, minimumY, maximumY);
  transform().setLocalEulerAngles({-total, yaw_, roll_});
}

void FpsCameraPitch::reflect(TypeBuilder<FpsCameraPitch>& t) {
  t.field("lookAxis", &FpsCameraPitch::lookAxis)
      .field("aimButton", &FpsCameraPitch::aimButton)
      .field("sensitivity", &FpsCameraPitch::sensitivity)
      .field("aimSensitivity", &FpsCameraPitch::aimSensitivity)
      .field("minimumY", &FpsCameraPitch::minimumY)
      .field("maximumY", &FpsCameraPitch::maximumY)
      .field("recoverySpeed", &FpsCameraPitch::recoverySpeed)
      .method("kick", &FpsCameraPitch::kick)
      .method("dorecoil", &FpsCameraPitch::dorecoil);
}

}  // namespace bv::kits
