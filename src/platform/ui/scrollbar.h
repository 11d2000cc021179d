#pragma once
// Scrollbar: a position `value` and a handle `size`, both kept in [0, 1]; with
// numberOfSteps > 1 the value snaps to that many evenly spaced positions. onValueChanged
// gets the new value (a float) and fires once per actual change. NaN is ignored.

#include <cmath>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bv::ui {

class Scrollbar : public Selectable {
  BV_COMPONENT(Scrollbar, Selectable)
 public:
  Event onValueChanged;

  float value() const { return normalize(value_); }
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float size() const { return size_; }
  void setSize(float size);
  int numberOfSteps() const { return steps_; }
  void setNumberOfSteps(int steps);

  static void reflect(TypeBuilder<Scrollbar>& t);

 private:
  float normalize(float v) const;
  void loadValue(float v) { value_ = std::isnan(v) ? value_ : v; }
  void loadSteps(int steps) { steps_ = steps > 0 ? steps : 0; }

  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
};

}  // namespace bv::ui
