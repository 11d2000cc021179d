#include "combat/gun_view_motion.h"

#include <algorithm>
#include <cmath>

#include "combat/generic_shooter.h"
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace bv {

namespace {

constexpr float kTau = 6.28318530718f;

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

GunViewOffset scaled(GunViewOffset o, float k) {
  return {o.position * k, o.degrees * k};
}
GunViewOffset sum(GunViewOffset a, GunViewOffset b) {
  return {a.position + b.position, a.degrees + b.degrees};
}

}  // namespace

GunViewOffset recoilOffset(float t) {
  // A hard kick in the first tenth of the clip, then an easy settle back into the hands.
  t = std::clamp(t, 0.0f, 1.0f);
  float k = t < 0.1f ? smooth(t / 0.1f) : 1.0f - smooth((t - 0.1f) / 0.9f);
  return scaled({{0.0f, 0.008f, -0.045f}, {-7.0f, 0.0f, 1.5f}}, k);
}

GunViewOffset reloadOffset(float t) {
  // Tilted over and dipped for the middle of the reload, where the magazine comes and goes.
  t = std::clamp(t, 0.0f, 1.0f);
  float k = t < 0.2f ? smooth(t / 0.2f) : t > 0.8f ? 1.0f - smooth((t - 0.8f) / 0.2f) : 1.0f;
  float jolt = t > 0.55f && t < 0.7f ? std::sin((t - 0.55f) / 0.15f * kTau * 0.5f)
                                     : 0.0f;  // the magazine seated
  return sum(scaled({{-0.02f, -0.05f, 0.0f}, {16.0f, -10.0f, 32.0f}}, k),
             scaled({{0, 0.01f, 0}, {-4.0f, 0, 0}}, jolt));
}

GunViewOffset loweredOffset(float lowered) {
  float k = smooth(lowered);
  return scaled({{0.04f, -0.32f, -0.06f}, {40.0f, 0.0f, -10.0f}}, k);
}

void GunViewMotion::reflect(TypeBuilder<GunViewMotion>& t) {
  t.field("shooter", &GunViewMotion::shooter)
      .field("bobPerMetre", &GunViewMotion::bobPerMetre)
      .field("bobHeight", &GunViewMotion::bobHeight)
      .field("swayHeight", &GunViewMotion::swayHeight);
}

void GunViewMotion::awake() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  shooter_ = shooter ? shooter.get() : getComponentInParent<genericShooter>(true);
  clips_ = shooter_ ? shooter_->gameObject().getComponent<animation::Animation>() : nullptr;
}

void GunViewMotion::onEnable() {
  lowered_ = 1.0f;
  putAway_ = false;
  hasLastBody_ = false;
  walkSpeed_ = 0.0f;
}

float GunViewMotion::progress(const AssetRef<animation::AnimationClip>& clip) const {
  if (!clips_ || !clip || !clips_->isPlaying(clip->name)) return -1.0f;
  float length = clips_->clipLength(clip->name);
  return length > 0.0f ? std::clamp(clips_->time(clip->name) / length, 0.0f, 1.0f) : 1.0f;
}

float GunViewMotion::aimed() const {
  Vector3 at = shooter_->transform().localPosition();
  float span = (shooter_->normalposition - shooter_->aimposition).magnitude();
  if (span <= 1e-4f) return 0.0f;
  return std::clamp(1.0f - (at - shooter_->aimposition).magnitude() / span, 0.0f, 1.0f);
}

GunViewOffset GunViewMotion::stepAndSway(float dt) {
  // The player's speed over the ground, smoothed so a stop settles rather than snaps.
  Transform* body = shooter_ && shooter_->player ? shooter_->player.get() : nullptr;
  float speed = 0.0f;
  if (body) {
    Vector3 at = body->position();
    if (hasLastBody_ && dt > 0.0f) {
      Vector3 moved = at - lastBody_;
      moved.y = 0.0f;
      speed = std::min(moved.magnitude() / dt, 12.0f);
    }
    lastBody_ = at;
    hasLastBody_ = true;
  }
  walkSpeed_ += (speed - walkSpeed_) * std::clamp(dt * 8.0f, 0.0f, 1.0f);
  stepPhase_ = std::fmod(stepPhase_ + walkSpeed_ * dt * bobPerMetre, 1.0f);
  idleTime_ = std::fmod(idleTime_ + dt, 1000.0f);
  float stride = std::min(walkSpeed_ / 4.0f, 1.5f);
  float rest = 1.0f - std::min(walkSpeed_, 1.0f);
  // A step is a dip at each foot fall and a sway to the side of the foot, a figure of eight.
  float side = std::sin(stepPhase_ * kTau) * bobHeight * 0.8f * stride;
  float lift = -std::abs(std::cos(stepPhase_ * kTau)) * bobHeight * stride;
  float breathe = std::sin(idleTime_ * 1.3f) * swayHeight * rest;
  float drift = std::sin(idleTime_ * 0.7f) * swayHeight * 0.6f * rest;
  return {{side + drift, lift + breathe, 0.0f}, {0.0f, side * 60.0f, -side * 90.0f}};
}

void GunViewMotion::lateUpdate() {
  float dt = runtime().time().deltaTime();
  GunViewOffset offset = stepAndSway(dt);
  if (!shooter_) return;
  if (float hide = progress(shooter_->hideAnim); hide >= 0.0f) {
    putAway_ = true;
    lowered_ = std::max(lowered_, hide);
  } else if (float raise = progress(shooter_->readyAnim); raise >= 0.0f) {
    putAway_ = false;
    lowered_ = 1.0f - raise;
  } else {
    lowered_ = putAway_ ? 1.0f : 0.0f;  // a gun put away stays down until it is raised again
  }
  offset = sum(offset, loweredOffset(lowered_));
  if (float shot = progress(shooter_->fireAnim); shot >= 0.0f)
    offset = sum(offset, recoilOffset(shot));
  if (float reload = progress(shooter_->reloadAnim); reload >= 0.0f)
    offset = sum(offset, reloadOffset(reload));
  // At rest the gun is turned a little to show its side; aiming straightens it behind the sights.
  Quaternion rest = Quaternion::slerp(restRotation_, Quaternion::identity(), aimed());
  transform().setLocalPosition(restPosition_ + rest * offset.position);
  transform().setLocalRotation(rest * Quaternion::euler(offset.degrees));
}

}  // namespace bv
