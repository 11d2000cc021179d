/*
 * Builds event names from a mode label, an event text and a level number.
 */
#include "level/level_events.h"

namespace bv::level {

std::string modeLabel(int mode) {
  switch (mode) {
    case 1: return "Mode_1_";
    case 2: return "Mode_2_";
    case 3: return "Mode_4_";
    case 5: return "Mode_3_";
    case 6: return "Mode_5_";
    case 7: return "Mode_7_";
    case 8: return "Mode_8_";
    default: return {};
  }
}

std::string levelEvent(int mode, std::string_view event, int level) {
  std::string label = modeLabel(mode);
  // Returning early keeps a mode without a label from producing a name that lacks its prefix.
  if (label.empty()) return {};
  return label + std::string(event) + std::to_string(level);
}

}  // namespace bv::level
