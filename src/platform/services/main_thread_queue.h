#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace bv::services {

// Hands continuations from worker threads to the thread that owns the frame loop.
//
// Contract:
// - post() may be called from any thread.
// - drain() is called by one thread (the main thread); it runs, in posting order, the tasks
//   that were queued when it started. Tasks posted while it runs, also by the tasks
//   themselves, wait for the next drain(), so one drain never loops forever.
// - Tasks still queued when the queue is destroyed are destroyed without running. Anything
//   that posts here (an HTTP client's workers, for example) must be shut down first.
class MainThreadQueue {
 public:
  void post(std::function<void()> task);

  // Runs the queued tasks; returns how many ran.
  std::size_t drain();

  // Blocks until at least one task is queued or the timeout passes; true when one is.
  // For headless loops and tests that have nothing else to do meanwhile.
  bool waitForTask(std::chrono::milliseconds timeout);

  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace bv::services
