#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>

#include "platform/services/main_thread_queue.h"
#include "platform/services/utc_time.h"

namespace bv::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("bv_services_" + std::to_string(::getpid()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A wall clock that moves only when told to.
class SteppedClock {
 public:
  SteppedClock() : now_(services::fromUnixMillis(1'714'564'800'000)) {}  // 2024-05-01T12:00:00Z
  services::WallTime now() const {
    std::lock_guard lock(mutex_);
    return now_;
  }
  void advance(std::chrono::milliseconds step) {
    std::lock_guard lock(mutex_);
    now_ += step;
  }
  services::ClockFunction function() {
    return [this] { return now(); };
  }

 private:
  mutable std::mutex mutex_;
  services::WallTime now_;
};

// Drains `queue` like a frame loop until `done` holds or two seconds pass.
inline bool drainUntil(services::MainThreadQueue& queue, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    queue.waitForTask(std::chrono::milliseconds(20));
    queue.drain();
  }
  return true;
}

}  // namespace bv::test
