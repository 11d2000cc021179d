/*
 * Holds a slider's value to its range. Loading stores raw fields and value() normalizes on
 * reading, while the notifying setters take the old value, change the state and leave storing and
 * firing to changeTo().
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::ui {

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.property<float>("minValue", &Slider::minValue, &Slider::loadMin)
      .property<float>("maxValue", &Slider::maxValue, &Slider::loadMax)
      .property<bool>("wholeNumbers", &Slider::wholeNumbers, &Slider::loadWhole)
      .property<float>("value", &Slider::value, &Slider::loadValue)
      .field("onValueChanged", &Slider::onValueChanged);
}

float Slider::normalize(float v) const {
  // std::clamp needs ordered bounds, and the range may be given reversed.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range: in 0.5 to 2.5, 0.5 rounds to 0 and is brought back to 1. The
  // outer max keeps the bounds ordered when the range holds no integer.
  if (whole_) v = std::clamp(std::nearbyint(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
  return v;
}

void Slider::changeTo(float before, float raw) {
  value_ = normalize(raw);
  if (value_ != before) onValueChanged.invoke(value_, &runtime().log());
}

void Slider::setValue(float v) {
  if (!std::isnan(v)) changeTo(value(), v);
}

void Slider::setValueWithoutNotify(float v) {
  if (!std::isnan(v)) value_ = normalize(v);
}

void Slider::setMinValue(float v) {
  if (std::isnan(v)) return;
  // Must be read before min_ changes; afterwards value() would already be the moved value and no
  // change would show.
  float before = value();
  min_ = v;
  changeTo(before, before);
}

void Slider::setMaxValue(float v) {
  if (std::isnan(v)) return;
  float before = value();
  max_ = v;
  changeTo(before, before);
}

void Slider::setWholeNumbers(bool whole) {
  float before = value();
  whole_ = whole;
  changeTo(before, before);
}

float Slider::normalizedValue() const {
  // Also works for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return min_ == max_ ? 0.0f : (value() - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float fraction) {
  if (std::isnan(fraction)) return;
  setValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

}  // namespace bv::ui
