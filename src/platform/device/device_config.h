#pragma once

// Settings of the device facilities. The deployment configuration fills them (keys in
// docs/device.md); the defaults describe a headless landscape phone.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/device/network_reachability.h"

namespace bv::device {

// Whether opening an address starts the system opener: Auto asks the environment
// ($DISPLAY or $WAYLAND_DISPLAY set).
enum class DesktopMode { Auto, On, Off };

// How far a configured or scripted clock may be moved: 100 years, so that adding the offset
// to the wall clock cannot overflow.
inline constexpr std::int64_t kMaxClockOffsetSeconds = 3'155'760'000;

struct DeviceConfig {
  std::string productName = "Brumvale";
  std::string applicationId;
  std::string platformName = "Linux";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int screenWidth = 1920;   // pixels
  int screenHeight = 1080;  // pixels
  float dpi = 480.0f;       // 0 when unknown
  int systemMemoryMb = 0;   // 0: ask the operating system
  std::int64_t clockOffsetSeconds = 0;  // within kMaxClockOffsetSeconds either way
  std::vector<std::string> installedPackages;
  DesktopMode desktop = DesktopMode::Auto;
  // Program and leading arguments; the address is appended as one more argument.
  std::vector<std::string> urlOpener{"xdg-open"};

  // Starts from the defaults above and applies the keys present. Unknown keys, wrong
  // types and out-of-range values throw std::invalid_argument naming the key.
  [[nodiscard]] static DeviceConfig fromJson(const nlohmann::json& json);
};

}  // namespace bv::device
