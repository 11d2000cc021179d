#pragma once
// AnimationCurve: a designer-drawn value over time (light flicker, fall-off, any 0..1 shape),
// cubic Hermite between keys with their tangents. Scene data:
// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, {"time": 1, "value": 1}]}.
// Keys are kept sorted by time (stable, so equal times keep their order). Outside the first
// and last key the curve holds their values. Plain value type; no runtime needed.

#include <vector>

#include "platform/core/type_info.h"

namespace bv::animation {

struct Keyframe {
  BV_RECORD(Keyframe)
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per second
  float outTangent = 0.0f;  // slope leaving the key
  static void reflect(TypeBuilder<Keyframe>& t);
};

class AnimationCurve {
  BV_RECORD(AnimationCurve)
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

  // A straight line; the tangents are its slope (0 when the times are equal).
  static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends (smoothstep between the two keys).
  static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd,
                                  float valueEnd);
  static AnimationCurve constant(float timeStart, float timeEnd, float value);

  const std::vector<Keyframe>& keys() const { return keys_; }
  void setKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  // Inserts in time order; returns the key's index.
  int addKey(Keyframe key);
  int addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }

  // 0 with no keys; the key's value with one; the first key's value for NaN.
  float evaluate(float time) const;

  static void reflect(TypeBuilder<AnimationCurve>& t);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace bv::animation
