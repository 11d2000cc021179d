#pragma once
// Scalar helpers used across the game: clamping, interpolation, angles in degrees.
// Edge cases follow what game code expects: sign(0) is 1, repeat() of a negative value
// wraps into [0, length), lerp() clamps t while lerpUnclamped() does not.

#include <algorithm>
#include <cmath>
#include <limits>

namespace bv::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline int clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
inline float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float value) {
  return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}
inline float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}
// Wraps value into [0, length).
inline float repeat(float value, float length) {
  return clamp(value - std::floor(value / length) * length, 0.0f, length);
}
inline float pingPong(float value, float length) {
  value = repeat(value, length * 2.0f);
  return length - std::fabs(value - length);
}
// Shortest signed difference between two angles, in (-180, 180].
inline float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Maps any angle to [-180, 180).
inline float wrapAngle(float degrees) {
  float wrapped = repeat(degrees + 180.0f, 360.0f) - 180.0f;
  return wrapped >= 180.0f ? wrapped - 360.0f : wrapped;
}
inline float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}
inline float moveTowardsAngle(float current, float target, float maxDelta) {
  float delta = deltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return moveTowards(current, current + delta, maxDelta);
}
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Critically damped spring towards target; velocity is carried between calls.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed = kInfinity) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}
inline int floorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int ceilToInt(float value) { return static_cast<int>(std::ceil(value)); }
// Halves round to the even neighbour, as the platform's rounding does.
inline int roundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace bv::mathf
