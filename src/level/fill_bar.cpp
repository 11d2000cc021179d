#include "level/fill_bar.h"

#include <cstdio>
#include <string>

#include "platform/core/reflect.h"

namespace bv {

std::string FillBAR::percentText(float fill) {
  char buffer[32];
  // Up to 7 significant digits, as a float prints; no exponent for values of 0 to 100.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(fill * 100.0f));
  return std::string(buffer) + " / 100";
}

void FillBAR::update() {
  if (FillBar && text) text->text = percentText(FillBar->fillAmount());
}

void FillBAR::reflect(TypeBuilder<FillBAR>& t) {
  t.field("FillBar", &FillBAR::FillBar).field("text", &FillBAR::text);
}

}  // namespace bv
