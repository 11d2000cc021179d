#pragma once

// Settings keys shared by several parts of the game that are not in GameConstant's table.

#include <string_view>

namespace bv::progress {

// 1 once the legacy save file migration ran (whether or not a file was found).
inline constexpr std::string_view kDataHandlerValuesSet = "isdatahandlerValuesset";

// Last-selected item per kind, counted from 1 (absent reads as 1).
inline constexpr std::string_view kLastBike = "lastBike";
inline constexpr std::string_view kLastCar = "lastCar";
inline constexpr std::string_view kLastBoat = "lastBoat";
inline constexpr std::string_view kLastTruck = "lastTruck";
inline constexpr std::string_view kLastHele = "lastHele";
inline constexpr std::string_view kLastCop = "lastCop";
inline constexpr std::string_view kLastGun = "lastGun";

inline constexpr std::string_view kIsAutoFire = "IsAutoFire";
// Prefix of the kill-badge counters ("Badge" + n).
inline constexpr std::string_view kBadge = "Badge";

// Play modes 1 to 8; mode m keeps its level progress in "UnlockLevels" + (m - 1).
inline constexpr int kPlayModeCount = 8;

}  // namespace bv::progress
