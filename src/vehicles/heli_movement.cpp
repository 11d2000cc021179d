/*
 * Flies the body in one fixed order per physics step: read the axes, change the lift, turn by one
 * of two models, push along the body's up, clamp the pose, spin the rotors. `speed` links these
 * steps: it is updated first and then read as the size of the push, as the rotor rate and, in the
 * limited model, as the pitch of the engine sound. The two static quaternion helpers hold no
 * state.
 */
#include "vehicles/heli_movement.h"

#include <cmath>

#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"

namespace bv {
namespace {
// An Euler angle in degrees mapped into -180..180.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
}  // namespace

Quaternion HeliMovement::clampTilt(Quaternion q) {
  Quaternion out = q;
  out.x = mathf::clamp(q.x, -kTiltX, kTiltX);
  out.z = mathf::clamp(q.z, -kTiltZ, kTiltZ);
  float rest = 1.0f - out.x * out.x - out.z * out.z;  // at least 1 - 0.0724
  float yw = std::sqrt(q.y * q.y + q.w * q.w);
  // With y and w both near zero there is no heading ratio to keep and the division below would
  // blow up, so the whole remainder goes to w.
  if (yw < 1e-6f) {
    out.y = 0.0f;
    out.w = std::sqrt(rest);
  } else {
    // An input of (0.6, 0, 0, 0.8) has x cut to 0.18, which leaves 0.9676 for y and w, so w is
    // scaled from 0.8 to about 0.984.
    float scale = std::sqrt(rest) / yw;
    out.y = q.y * scale;
    out.w = q.w * scale;
  }
  return out;
}

Quaternion HeliMovement::easeTowards(Quaternion from, Quaternion to, float t) {
  Quaternion mix{mathf::lerpUnclamped(from.x, to.x, t), mathf::lerpUnclamped(from.y, to.y, t),
                 mathf::lerpUnclamped(from.z, to.z, t), mathf::lerpUnclamped(from.w, to.w, t)};
  // The test is on the squared length, so a blend shorter than 1e-6 counts as vanished rather than
  // being normalised.
  if (Quaternion::dot(mix, mix) < 1e-12f) return from;
  return mix.normalized();
}

void HeliMovement::start() {
  rb = Ref<Rigidbody>(getComponent<Rigidbody>());
  myAudio = Ref<audio::AudioSource>(getComponent<audio::AudioSource>());
  storage::Settings& store = level::settings(runtime());
  // The key is written before the level manager is looked up, so the tutorial counts as shown from
  // the first start on.
  if (store.getInt(kTutorialKey, 0) == 0) {
    store.setInt(kTutorialKey, 1);
    if (LevelManager* lm = LevelManager::Instance(runtime())) level::setActive(lm->t1, true);
  }
}

void HeliMovement::readAxes() {
  const auto& in = runtime().service<input::Input>();
  x = in.getAxis("Mouse X");
  y = in.getAxis("Mouse Y");
  h = in.getAxis("Horizontal");
  v = in.getAxis("Vertical");
}

void HeliMovement::fixedUpdate() {
  if (!rb) return;
  Rigidbody& body = *rb;
  const float dt = runtime().time().fixedDeltaTime();
  readAxes();
  // The change is per physics step, not per second: with the axis at 1 and the default 0.1, going
  // from 5 to 40 takes 350 steps.
  speed += v * verticalSpeed;
  // Pinned to exactly `kMinSpeed`, the value by which `spinRotors` recognises idle.
  if (speed <= kMinSpeed) {
    speed = kMinSpeed;
  } else if (speed > kMaxSpeed) {
    speed = kMaxSpeed;
  }
  if (applyLimitAngles) {
    limitedTurning(body, dt);
  } else {
    freeTurning(body);
  }
  body.addForce(transform().up() * speed);
  clampPose(body);
  spinRotors(dt);
}

void HeliMovement::limitedTurning(Rigidbody& body, float dt) {
  const Transform& self = transform();
  Vector3 euler = self.localEulerAngles();
  // An angle of 350 becomes -10, so one limit on the absolute value serves both sides of level.
  float pitch = signedAngle(euler.x);
  float roll = signedAngle(euler.z);
  // With both axes held q stays all zero. Blending r towards it only shortens r and normalising
  // restores it, so no levelling works against the player.
  Quaternion q{0.0f, 0.0f, 0.0f, 0.0f};
  Quaternion r = body.rotation();
  Vector3 right = self.right();
  Vector3 forward = self.forward();

  if (x != 0.0f) {
    // At the default limit of 0 this strict test never passes, and a held axis then gives the push
    // set by the sign of the pitch.
    if (std::fabs(pitch) < limAngleX) {
      body.addTorque(-right * (x * rotSpeed * 20.0f));
    } else {
      body.addTorque(-right * (mathf::sign(pitch) * rotSpeed * 30.0f));
    }
    body.addRelativeForce({0.0f, 0.0f, 25.0f});
  } else {
    q = {0.0f, r.y, r.z, r.w};
  }
  if (y != 0.0f) {
    if (std::fabs(roll) < limitAngleZ) {
      body.addTorque(-forward * (y * rotSpeed * 10.0f));
    } else {
      body.addTorque(-forward * (mathf::sign(roll) * rotSpeed * 10.0f));
    }
  } else {
    q = {r.x, r.y, 0.0f, r.w};
  }
  // With both axes released the roll branch has just replaced the pitch target, so x and z are
  // cleared together here.
  if (x == 0.0f && y == 0.0f) q = {0.0f, r.y, 0.0f, r.w};
  // A step of 0.02 s blends 6% of the way to level; the clamp stops a long step from overshooting.
  body.setRotation(easeTowards(r, q, mathf::clamp01(dt * 3.0f)));

  // The sound keeps its normal pitch up to a lift of 20 and reaches the top value of 1.2 at 24.
  if (myAudio) myAudio->pitch = mathf::clamp(speed / 20.0f, 1.0f, 1.2f);
  body.addTorque(self.up() * (h * rotSpeed * -10.0f));
}

// No angle limits apply in this model, which leaves `clampPose` as the one bound on the tilt.
void HeliMovement::freeTurning(Rigidbody& body) {
  const Transform& self = transform();
  body.addTorque(-self.right() * (x * rotSpeed) - self.forward() * (y * rotSpeed) +
                 self.up() * (h * rotSpeed * 1.5f));
}

// The two clamps write the pose directly, and only when they change it. At a limit the body
// also stops moving further out (climbing at the ceiling, turning over at the tilt box; the
// yaw rate stays): a motion left in place would carry it past the limit in every step.
void HeliMovement::clampPose(Rigidbody& body) {
  Vector3 p = transform().position();
  float height = mathf::clamp(p.y, 0.0f, kMaxHeight);
  if (height != p.y) {
    transform().setPosition({p.x, height, p.z});
    Vector3 velocity = body.velocity();
    body.setVelocity({velocity.x, 0.0f, velocity.z});
  }
  Quaternion r = transform().rotation();
  if (std::fabs(r.x) <= kTiltX && std::fabs(r.z) <= kTiltZ) return;
  transform().setRotation(clampTilt(r));
  // Read after the rotation is written, so the yaw rate that is kept turns about the clamped up
  // axis.
  Vector3 up = transform().up();
  body.setAngularVelocity(up * Vector3::dot(body.angularVelocity(), up));
}

void HeliMovement::spinRotors(float dt) {
  float step = dt * speed * helixSpeed;
  // At the default `helixSpeed` and a 0.02 s step, idle turns 0.4 × 4 = 1.6 degrees, as much as a
  // lift of 8 would.
  angle += speed <= kMinSpeed ? step * 4.0f : step;
  if (helix) helix->setLocalRotation(Quaternion::euler(0.0f, angle, 0.0f));
  if (helix2) helix2->setLocalRotation(Quaternion::euler(angle, 0.0f, 0.0f));
}

void HeliMovement::reflect(TypeBuilder<HeliMovement>& t) {
  t.field("speed", &HeliMovement::speed)
      .field("rotSpeed", &HeliMovement::rotSpeed)
      .field("verticalSpeed", &HeliMovement::verticalSpeed)
      .field("helixSpeed", &HeliMovement::helixSpeed)
      .field("helix", &HeliMovement::helix)
      .field("helix2", &HeliMovement::helix2)
      .field("applyLimitAngles", &HeliMovement::applyLimitAngles)
      .field("limAngleX", &HeliMovement::limAngleX)
      .field("limitAngleZ", &HeliMovement::limitAngleZ);
}

}  // namespace bv
