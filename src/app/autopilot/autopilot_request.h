#pragma once
// What `--autopilot MODE[:LEVEL|:all]` asks for: the play mode (1, 2, 4 or 8) and one level
// (by default the highest open one, as the level list shows it) or every level of the mode in
// order. Free mode (4) has no level list: `4` is one phone-call mission, `4:all` every call
// mission once.

#include <optional>
#include <string>

namespace bv::app::autopilot {

struct AutopilotRequest {
  int mode = 1;
  std::optional<int> level;  // none: the highest open level (or one mission in mode 4)
  bool all = false;          // every level of the mode (every call mission in mode 4)
};

// The number of levels the level list of a mode offers (20 in modes 1 and 2, 200 in mode 8).
int levelCountOfMode(int mode);

// Parses MODE[:LEVEL|:all]; on a malformed request returns nullopt and sets `error`.
std::optional<AutopilotRequest> parseAutopilotRequest(const std::string& text, std::string& error);

}  // namespace bv::app::autopilot
