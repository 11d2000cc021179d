/*
 * Accumulates the look axis into one yaw angle and eases the body towards a base rotation turned
 * by it. The base is the facing at start until a ladder replaces it. climbing and ladderforward
 * are written by playercontroller, which decides when the ladder branch applies.
 */
#include "combat/playerrotate.h"

#include <algorithm>

#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace bv {

void playerrotate::start() {
  originalRotation_ = transform().localRotation();
  if (GameManager::Instance(runtime()).currentMode == 2) {
    minimumX = -90.0f;
    maximumX = 90.0f;
  }
}

void playerrotate::update() {
  Time& time = runtime().time();
  if (time.timeScale() < 0.25f) return;  // paused or in slow motion
  auto& input = runtime().service<input::Input>();

  if (input.getKeyDown(input::Key::Escape)) stop = !stop;
  input.setCursorLockState(input::CursorLockMode::None);
  if (stop) input.setCursorVisible(true);

  sensitivityX_ = input.getButton("Aim") ? aimSens : normalSens;
  rotationX += input.getAxis("Mouse X") * sensitivityX_;
  // Wrapping comes before the clamp, so with the default limits a yaw of 370 becomes 10 and the
  // player can keep turning.
  if (rotationX < -360.0f) rotationX += 360.0f;
  if (rotationX > 360.0f) rotationX -= 360.0f;
  rotationX = mathf::clamp(rotationX, minimumX, maximumX);

  Quaternion target;
  if (climbing) {
    target = Quaternion::lookRotation(ladderforward, Vector3::up());
    // The ladder facing becomes the new base and the yaw restarts at zero, so on leaving the
    // ladder the body does not swing back to its old heading.
    originalRotation_ = ladderrotation_ = target;
    rotationX = 0.0f;
  } else {
    target = originalRotation_ * Quaternion::angleAxis(rotationX, Vector3::up());
  }
  // The factor reaches 1 at frames of 8 ms or longer, where the body takes the target at once;
  // only shorter frames ease.
  float t = std::min(125.0f * time.deltaTime(), 1.0f);
  transform().setLocalRotation(Quaternion::slerp(transform().localRotation(), target, t));
}

void playerrotate::onApplicationQuit() {
  runtime().service<input::Input>().setCursorLockState(input::CursorLockMode::None);
}

void playerrotate::reflect(TypeBuilder<playerrotate>& t) {
  t.field("minimumX", &playerrotate::minimumX)
      .field("maximumX", &playerrotate::maximumX)
      .field("aimSens", &playerrotate::aimSens)
      .field("normalSens", &playerrotate::normalSens)
      .field("climbing", &playerrotate::climbing)
      .field("ladderforward", &playerrotate::ladderforward);
}

}  // namespace bv
