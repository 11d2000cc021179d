#pragma once
#include "platform/math/vector3.h"

namespace bv {

// Unit quaternion (x, y, z, w). Euler angles are in degrees and applied Z, then X, then Y;
// a * b rotates by b first, then by a.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion angleAxis(float degrees, Vector3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible;
  // identity for a zero forward.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, in [0, 180].
  static float angle(Quaternion a, Quaternion b);
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; t is clamped.
  static Quaternion lerp(Quaternion a, Quaternion b, float t);
  static Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static Quaternion normalize(Quaternion q);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion normalized() const { return normalize(*this); }
  void toAngleAxis(float& degrees, Vector3& axis) const;

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
  // Same rotation: q and -q are equal.
  bool operator==(Quaternion o) const { return dot(*this, o) > 0.999999f || dot(*this, o) < -0.999999f; }
};

}  // namespace bv
