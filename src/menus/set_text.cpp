/*
 * Reads a mode's level counter at each showing and turns it into one fraction that feeds both the
 * bar and the percentage text.
 */
#include "menus/set_text.h"

#include <cstdio>

#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/saturating.h"
#include "progress/stored_counters.h"
#include "platform/storage/settings_service.h"

namespace bv::menus {

// A fraction of 0.35 gives "35%". Seven significant digits hide the float's rounding noise.
std::string SetText::percentText(float fraction) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(fraction * 100.0f));
  return std::string(digits) + "%";
}

void SetText::onEnable() {
  // The saturating step keeps the lowest possible mode number from overflowing.
  const int p = progress::readCounter(runtime(), keyOf("UnlockLevels", saturatingAdd(mode, -1)), 1);
  // The divisor is a float, so the fraction survives: a counter of 8 in mode 1 gives 7 / 20 =
  // 0.35.
  const float x = static_cast<float>(p - 1) / (mode == 8 ? 200.0f : 20.0f);
  if (filler) filler->setFillAmount(x);
  if (m_text) m_text->text = percentText(x);
}

void SetText::reflect(TypeBuilder<SetText>& t) {
  t.field("mode", &SetText::mode).field("filler", &SetText::filler).field("m_text", &SetText::m_text);
}

}  // namespace bv::menus
