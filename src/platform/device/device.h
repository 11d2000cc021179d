#pragma once

// The phone around the game: application identity, screen, memory, network, clock,
// installed packages, opening addresses and quitting. One Device per run; the engine
// owns it, nothing here is global.
//
// Threading: main thread only.
// Opening an address: refused unless its scheme is http, https, mailto or market (see
// url_policy.h). Headless, an accepted address is only traced and recorded. With a
// desktop session the configured opener is started with the address as its last, single
// argument (no shell); the call does not wait for it.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device/device_config.h"
#include "platform/device/local_date_time.h"
#include "platform/device/network_reachability.h"
#include "platform/device/process_spawner.h"

namespace bv::device {

enum class LogLevel { Info, Warning };
using LogSink = std::function<void(LogLevel level, const std::string& line)>;
using WallClock = std::function<std::time_t()>;

struct LaunchIntent {
  std::string packageName;
};

class Device {
 public:
  // Density used when the screen reports no dpi: the baseline density of
  // density-independent units, so one unit is one pixel.
  static constexpr float kFallbackDpi = 160.0f;

  // An empty spawner means the real one (posix_spawnp).
  explicit Device(DeviceConfig config = {}, LogSink log = {}, Spawner spawner = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  [[nodiscard]] const std::string& productName() const { return config_.productName; }
  [[nodiscard]] const std::string& applicationId() const { return config_.applicationId; }
  [[nodiscard]] const std::string& platformName() const { return config_.platformName; }

  // True when the address was accepted (and, with a desktop session, the opener started).
  bool openUrl(const std::string& address);
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return opened_; }
  [[nodiscard]] bool hasDesktopSession() const { return desktop_; }

  void quit();
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  [[nodiscard]] NetworkReachability reachability() const { return config_.reachability; }
  [[nodiscard]] bool isReachable() const {
    return config_.reachability != NetworkReachability::NotReachable;
  }
  void setReachability(NetworkReachability reachability) { config_.reachability = reachability; }

  [[nodiscard]] int screenWidth() const { return config_.screenWidth; }
  [[nodiscard]] int screenHeight() const { return config_.screenHeight; }
  [[nodiscard]] float dpi() const { return config_.dpi; }
  // dpi, or kFallbackDpi when the screen reports none (0, negative or not a number).
  [[nodiscard]] float effectiveDpi() const;
  void setScreen(int width, int height, float dpi);

  // The configured size when set, else the operating system's (read once).
  [[nodiscard]] int systemMemoryMb() const;
  void setSystemMemoryMb(int megabytes) { config_.systemMemoryMb = megabytes; }

  // Wall clock plus the offset, in seconds since the epoch.
  [[nodiscard]] std::time_t now() const;
  [[nodiscard]] LocalDateTime localNow() const { return LocalDateTime::fromTimeT(now()); }
  // The offset is kept within kMaxClockOffsetSeconds either way (clamped).
  void setClockOffsetSeconds(std::int64_t seconds);
  [[nodiscard]] std::int64_t clockOffsetSeconds() const { return config_.clockOffsetSeconds; }
  void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // Installed packages come from the configuration; the game's own package is not
  // implied.
  [[nodiscard]] bool isPackageInstalled(const std::string& packageName) const;
  [[nodiscard]] std::optional<LaunchIntent> launchIntentForPackage(
      const std::string& packageName) const;
  void setPackageInstalled(const std::string& packageName, bool installed);

 private:
  void log(LogLevel level, const std::string& line) const;

  DeviceConfig config_;
  LogSink log_;
  Spawner spawner_;
  WallClock wallClock_;
  std::set<std::string> packages_;
  std::vector<std::string> opened_;
  std::vector<int> children_;
  mutable std::optional<int> osMemoryMb_;
  bool desktop_ = false;
  bool quitRequested_ = false;
};

}  // namespace bv::device
