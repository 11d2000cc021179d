/*
 * Builds curves from time-sorted keys and evaluates them as cubic Hermite segments. setKeys and
 * addKey keep the order that the binary search in evaluate depends on.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace bv::animation {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

void Keyframe::reflect(TypeBuilder<Keyframe>& t) {
  t.field("time", &Keyframe::time)
      .field("value", &Keyframe::value)
      .field("inTangent", &Keyframe::inTangent)
      .field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::reflect(TypeBuilder<AnimationCurve>& t) {
  // Going through setKeys means that keys loaded from data are sorted as well.
  t.property<std::vector<Keyframe>>("keys", &AnimationCurve::keys, &AnimationCurve::setKeys);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  float span = timeEnd - timeStart;
  // Using the slope as both tangents reduces the cubic to a straight line: from (0, 0) to (2, 10)
  // it is 5. Equal times give 0 instead of a division by zero.
  float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  // Flat tangents make the curve start and stop gently: a quarter of the way through the time it
  // has covered about 0.16 of the change.
  return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
  // A stable sort keeps keys of equal time in their given order, which decides the values on
  // either side of a jump.
  std::stable_sort(keys.begin(), keys.end(), earlier);
  keys_ = std::move(keys);
}

int AnimationCurve::addKey(Keyframe key) {
  // Goes in behind keys of equal time, and the indices of later keys move up by one.
  auto index = std::upper_bound(keys_.begin(), keys_.end(), key, earlier) - keys_.begin();
  keys_.insert(keys_.begin() + index, key);
  return static_cast<int>(index);
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly later than time; the segment is [next - 1, next].
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f, 0.0f, 0.0f},
                               earlier);
  // The two end tests above leave a time strictly inside the curve, so next is neither the first
  // key nor past the last.
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;  // > 0: a.time <= time < b.time
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // Tangents are in value per unit of time, so span scales them to the 0 to 1 range of s. For keys
  // (0, 0) and (2, 10) with slope 5, time 0.5 gives s = 0.25 and 1.40625 + 1.5625 - 0.46875 = 2.5.
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
         (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace bv::animation
