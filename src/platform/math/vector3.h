/*
 * Provides the three-float value used for positions, directions and scales, with the geometry
 * built on it. The static helpers return new values, and the compound assignments go through the
 * binary operators, so each formula exists once. Angles are in degrees. Helpers that divide by a
 * length first handle vectors too short to divide by, while reflect leaves the length of its
 * normal to the caller.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace bv {

// Left-handed: +X right, +Y up, +Z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: widening is implicit

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  // Equal when closer than 1e-5, so values that went through arithmetic still compare.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Explicit because it drops z, unlike the lossless widening from Vector2.
  constexpr explicit operator Vector2() const { return {x, y}; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors too short to have a direction.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this * (1.0f / m) : zero();
  }

  static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // cross(right, up) is forward; swapping the arguments negates the result.
  static constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
  }
  static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 delta = target - current;
    float d = delta.magnitude();
    // The zero test matters for a negative maxDelta, where a distance of 0 would otherwise reach
    // the division. Such a step moves away from the target.
    if (d <= maxDelta || d == 0.0f) return target;
    return current + delta / d * maxDelta;
  }
  // Unsigned angle in degrees, 0 when either vector has no direction.
  static float angle(Vector3 from, Vector3 to) {
    // One square root of the product replaces two separate lengths.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can lift the cosine of parallel vectors slightly above 1, and acos would return
    // NaN.
    float c = mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * mathf::kRad2Deg;
  }
  static float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float unsignedAngle = angle(from, to);
    // Turning from forward to right about up is +90, as the cross product then points along the
    // axis. A zero dot product keeps the positive sign.
    return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
  }
  static Vector3 project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.sqrMagnitude();
    // Dividing by the squared length means onNormal need not be a unit vector.
    return sqr < 1e-15f ? zero() : onNormal * (dot(v, onNormal) / sqr);
  }
  static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A normal too short to use projects to zero, so v comes back unchanged.
    return v - project(v, planeNormal);
  }
  static Vector3 reflect(Vector3 direction, Vector3 normal) {
    // Needs a unit normal. (1, -1, 0) against up has dot product -1 and becomes (1, 1, 0).
    return direction - normal * (2.0f * dot(normal, direction));
  }
  static Vector3 clampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Comparing squares avoids the root for vectors within the limit and keeps the zero vector
    // from the division. (3, 4, 0) limited to 2.5 has 25 > 6.25 and becomes (1.5, 2, 0).
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
  }
  static Vector3 min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vector3 max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace bv
