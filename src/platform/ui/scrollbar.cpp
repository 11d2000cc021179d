/*
 * Holds a scroll position and a handle size within [0, 1]. Loading stores the position raw and
 * value() normalizes it on reading, so value and numberOfSteps can load in either order.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::ui {

void Scrollbar::reflect(TypeBuilder<Scrollbar>& t) {
  t.property<float>("value", &Scrollbar::value, &Scrollbar::loadValue)
      .property<float>("size", &Scrollbar::size, &Scrollbar::setSize)
      .property<int>("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::loadSteps)
      .field("onValueChanged", &Scrollbar::onValueChanged);
}

float Scrollbar::normalize(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  if (steps_ > 1) {
    // Steps count positions, not gaps: 5 steps leave 4 spans, and 0.3 becomes nearbyint(1.2) / 4 =
    // 0.25.
    float spans = static_cast<float>(steps_ - 1);
    v = std::nearbyint(v * spans) / spans;
  }
  return v;
}

void Scrollbar::setValue(float v) {
  if (std::isnan(v)) return;
  // Uses value() rather than value_, because a loaded value_ may still be unsnapped and would look
  // like a change.
  float before = value();
  value_ = normalize(v);
  if (value_ != before) onValueChanged.invoke(value_, &runtime().log());
}

void Scrollbar::setValueWithoutNotify(float v) {
  if (!std::isnan(v)) value_ = normalize(v);
}

void Scrollbar::setSize(float size) {
  if (!std::isnan(size)) size_ = std::clamp(size, 0.0f, 1.0f);
}

void Scrollbar::setNumberOfSteps(int steps) {
  float before = value();
  loadSteps(steps);
  setValue(before);
}

}  // namespace bv::ui
