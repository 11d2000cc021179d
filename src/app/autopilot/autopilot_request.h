#pragma once
// What `--autopilot MODE[:LEVEL|:all]` asks for: the play mode (1 to 8) and one level (by
// default the highest open one, as the level list shows it) or every level of the mode in
// order. Free mode (4) has no level list: `4` is one phone-call mission, `4:all` every call
// mission once. The vehicle modes (3, 5, 6, 7) have no way from the mode screen: their levels
// open from the vehicle-levels list of their own build list.

#include <optional>
#include <string>

namespace bv::app::autopilot {

struct AutopilotRequest {
  int mode = 1;
  std::optional<int> level;  // none: the highest open level (or one mission in mode 4)
  bool all = false;          // every level of the mode (every call mission in mode 4)
};

inline constexpr const char* kVehicleLevelsBuildList = "build_vehicle_levels.json";

// The number of levels the level list of a mode offers (20 in modes 1 to 7 but free mode,
// 200 in mode 8).
int levelCountOfMode(int mode);
// Boat, truck, helicopter and the second bike mode.
bool isVehicleMode(int mode);

// Parses MODE[:LEVEL|:all]; on a malformed request returns nullopt and sets `error`.
std::optional<AutopilotRequest> parseAutopilotRequest(const std::string& text, std::string& error);

}  // namespace bv::app::autopilot
