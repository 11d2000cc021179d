/*
 * Keeps its own copy of the configuration, which the setters change and the queries read. An
 * address passes the policy check, then the log, then the opener if there is a desktop session,
 * and is recorded last. Process ids of started openers are kept until they can be collected.
 */
#include "platform/device/device.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include "platform/device/system_memory.h"
#include "platform/device/url_policy.h"

namespace bv::device {

namespace {

bool environmentHasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // a web page always has its browser to show an address in
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

// packages_ is filled from config_, not from the moved-from parameter, so config_ must stay
// declared before it.
Device::Device(DeviceConfig config, LogSink log, Spawner spawner)
    : config_(std::move(config)),
      log_(std::move(log)),
      spawner_(spawner ? std::move(spawner) : Spawner(spawnProcess)),
      wallClock_([] { return std::time(nullptr); }),
      packages_(config_.installedPackages.begin(), config_.installedPackages.end()) {
  setClockOffsetSeconds(config_.clockOffsetSeconds);
  // With no opener configured, argv would hold the address alone and it would be run as the
  // program, so even On stays headless.
  const bool haveOpener = !config_.urlOpener.empty();
  switch (config_.desktop) {
    case DesktopMode::On: desktop_ = haveOpener; break;
    case DesktopMode::Off: desktop_ = false; break;
    case DesktopMode::Auto: desktop_ = haveOpener && environmentHasDisplay(); break;
  }
}

Device::~Device() { reapChildren(children_); }

void Device::log(LogLevel level, const std::string& line) const {
  if (log_) log_(level, line);
}

bool Device::openUrl(const std::string& address) {
  // Ended openers are collected only here and in the destructor, so this runs even when the
  // address is then refused.
  reapChildren(children_);
  if (const auto reason = urlRejection(address)) {
    // A refused address may hold line breaks, hence printableUrl(); an accepted one has none and
    // is logged as it is.
    log(LogLevel::Warning, "Device: refused to open '" + printableUrl(address) + "': " + *reason);
    return false;
  }
  log(LogLevel::Info, "Device: open " + address);
  if (desktop_) {
    std::vector<std::string> argv = config_.urlOpener;
    argv.push_back(address);
    const SpawnResult result = spawner_(argv);
    if (!result.started) {
      log(LogLevel::Warning, "Device: could not start the address opener: " + result.error);
      return false;
    }
    // A spawner that starts no child process leaves pid at -1, and there is nothing to collect.
    if (result.pid > 0) children_.push_back(result.pid);
  }
  // Reached headless or after a successful start; a failed start is not recorded.
  opened_.push_back(address);
  return true;
}

void Device::quit() {
  if (!quitRequested_) log(LogLevel::Info, "Device: quit requested");
  quitRequested_ = true;
}

float Device::effectiveDpi() const {
  const float dpi = config_.dpi;
  return std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi;
}

void Device::setScreen(int width, int height, float dpi) {
  config_.screenWidth = width;
  config_.screenHeight = height;
  config_.dpi = dpi;
}

int Device::systemMemoryMb() const {
  if (config_.systemMemoryMb > 0) return config_.systemMemoryMb;
  // A result of 0 is cached too, so a failed reading is not retried.
  if (!osMemoryMb_) osMemoryMb_ = readSystemMemoryMb();
  return *osMemoryMb_;
}

std::time_t Device::now() const {
  std::time_t moved = 0;
  const std::time_t wall = wallClock_();
  // If the sum does not fit time_t, the unshifted wall time is returned.
  if (__builtin_add_overflow(wall, static_cast<std::time_t>(config_.clockOffsetSeconds), &moved)) return wall;
  return moved;
}

void Device::setClockOffsetSeconds(std::int64_t seconds) {
  config_.clockOffsetSeconds = std::clamp(seconds, -kMaxClockOffsetSeconds, kMaxClockOffsetSeconds);
}

bool Device::isPackageInstalled(const std::string& packageName) const {
  return packages_.contains(packageName);
}

std::optional<LaunchIntent> Device::launchIntentForPackage(const std::string& packageName) const {
  if (!isPackageInstalled(packageName)) return std::nullopt;
  return LaunchIntent{packageName};
}

// Changes only the set; the list in config_ keeps its initial content.
void Device::setPackageInstalled(const std::string& packageName, bool installed) {
  if (installed) {
    packages_.insert(packageName);
  } else {
    packages_.erase(packageName);
  }
}

}  // namespace bv::device
