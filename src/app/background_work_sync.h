#pragma once
// Keeps fast headless runs repeatable. Without pacing, game time runs far ahead of real time,
// so background work (the service dependency check, a remote-configuration fetch) would
// complete at a frame that depends on the machine. After each fast frame the player waits
// until that work has finished, so its results are picked up at the next frame on every
// machine. The wait is bounded: work that outlasts the bound is left to finish on its own and
// the run goes on without waiting again until everything in flight has settled. Trace lines
// the workers write are held back and written after the frame's own lines, so they too come
// in the same order on every run.

#include <chrono>

namespace bv {
class Log;
}

namespace bv::app {

class BackgroundWorkSync {
 public:
  static constexpr std::chrono::milliseconds kDefaultLimit{10000};

  // Defers the log's lines from other threads for as long as it lives.
  explicit BackgroundWorkSync(Log& log, std::chrono::milliseconds limit = kDefaultLimit);
  ~BackgroundWorkSync();
  BackgroundWorkSync(const BackgroundWorkSync&) = delete;
  BackgroundWorkSync& operator=(const BackgroundWorkSync&) = delete;

  // Call after a frame of a fast run. Returns false when the wait gave up.
  bool afterFrame();

 private:
  bool wait();

  Log& log_;
  std::chrono::milliseconds limit_;
  bool gaveUp_ = false;
};

}  // namespace bv::app
