#pragma once
// Slider: a value in [minValue, maxValue] (either order; the range is the span between
// them), rounded to an integer when wholeNumbers. onValueChanged gets the new value (a
// float) and fires once per actual change: setting the value it already has, or a value
// that clamps or rounds to it, fires nothing. Changing the range or wholeNumbers moves the
// value into it, and that is a change too. NaN is ignored. Scene files set the fields in
// any order without firing anything.

#include <cmath>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bv::ui {

class Slider : public Selectable {
  BV_COMPONENT(Slider, Selectable)
 public:
  Event onValueChanged;

  float value() const { return normalize(value_); }
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float minValue() const { return min_; }
  void setMinValue(float v);
  float maxValue() const { return max_; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool whole);
  // The value as a fraction of the range, 0 when the range is empty.
  float normalizedValue() const;
  void setNormalizedValue(float fraction);

  static void reflect(TypeBuilder<Slider>& t);

 private:
  float normalize(float v) const;
  void changeTo(float before, float raw);
  // Loading keeps the raw value: value() reads it through the range, whatever order the
  // file gave the fields in.
  void loadValue(float v) { value_ = std::isnan(v) ? value_ : v; }
  void loadMin(float v) { min_ = v; }
  void loadMax(float v) { max_ = v; }
  void loadWhole(bool w) { whole_ = w; }

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
};

}  // namespace bv::ui
