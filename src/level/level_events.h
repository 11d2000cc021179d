#pragma once
// Analytics names of the level's events. The names are a wire contract: the reports are
// built on them, so modes 3, 5 and 6 keep the labels they were first reported under.

#include <string>
#include <string_view>

namespace bv::level {

// "Mode_1_" ... for the modes that report by label; empty for free mode (4), which has its
// own "Free_Mode_" events, and for numbers outside 1 to 8.
[[nodiscard]] std::string modeLabel(int mode);

// The label, the event and the level number: "Mode_4_Level_Failed_" + 3 in mode 3.
// Empty when the mode reports no such event.
[[nodiscard]] std::string levelEvent(int mode, std::string_view event, int level);

}  // namespace bv::level
