#pragma once
// HeliMovement: the helicopter's arcade flight on its rigid body, in the fixed step. Four
// touch-control axes drive it: "Vertical" changes the lift (`speed`, kept within 2..40),
// "Mouse X" pitches and pushes forward, "Mouse Y" rolls, "Horizontal" yaws. The limited
// model turns the body back past the angle limits and eases released axes level; the free
// model only adds the turning torques. After the forces the height is kept within 0..80
// and the tilt within a small box of the rotation quaternion (kept a unit quaternion); the
// rotors spin with the lift, four times faster at idle. The first flight shows the
// tutorial (settings key "tutorial").

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

namespace bv {

class Rigidbody;

class HeliMovement : public Behaviour {
  BV_COMPONENT(HeliMovement, Behaviour)
 public:
  static constexpr const char* kTutorialKey = "tutorial";
  static constexpr float kMinSpeed = 2.0f;
  static constexpr float kMaxSpeed = 40.0f;
  static constexpr float kMaxHeight = 80.0f;
  static constexpr float kTiltX = 0.18f;
  static constexpr float kTiltZ = 0.2f;

  float speed = 5.0f;
  float rotSpeed = 1.0f;
  float verticalSpeed = 0.1f;
  float helixSpeed = 10.0f;
  Ref<Transform> helix;
  Ref<Transform> helix2;
  bool applyLimitAngles = true;
  float limAngleX = 0.0f;
  float limitAngleZ = 0.0f;

  // ---- run-time state
  float angle = 0.0f;
  Ref<audio::AudioSource> myAudio;
  float x = 0.0f;
  float y = 0.0f;
  float h = 0.0f;
  float v = 0.0f;
  Ref<Rigidbody> rb;

  // The tilt box of the flight: x and z of the rotation clamped, y and w rescaled so the
  // result stays a unit quaternion with the heading's y : w ratio.
  static Quaternion clampTilt(Quaternion q);
  // Normalised linear interpolation from `from` towards `to`; `from` when the blend
  // vanishes (a zero target at t = 1).
  static Quaternion easeTowards(Quaternion from, Quaternion to, float t);

  void start() override;
  void fixedUpdate() override;

  static void reflect(TypeBuilder<HeliMovement>& t);

 private:
  void readAxes();
  void limitedTurning(Rigidbody& body, float dt);
  void freeTurning(Rigidbody& body);
  void clampPose(Rigidbody& body);
  void spinRotors(float dt);
};

}  // namespace bv
