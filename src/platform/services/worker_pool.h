#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bv::services {

// A fixed set of background threads running posted jobs in FIFO order.
//
// Contract:
// - post() may be called from any thread, including from inside a job.
// - With one thread, jobs run one at a time in posting order; with more, they start in
//   posting order but may finish in any order.
// - shutdown() (also run by the destructor) stops taking new jobs, lets the threads run
//   every job already queued, then joins them. Owners that want queued work to end quickly
//   raise their own cancel flag first and let the jobs see it.
// - A job posted after shutdown() began is dropped without running.
// - Must not be destroyed from one of its own jobs.
// - Every pool of the process counts its jobs in one shared tally, so a headless run that
//   advances game time faster than real time can wait, at the frame that started some
//   background work, until all of it has finished (waitForAllIdle): its results then land at
//   the same frame on every machine.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threadCount = 1);
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Returns false when the pool is shutting down and the job was dropped.
  bool post(std::function<void()> job);
  void shutdown();

  // Blocks until no job of any pool is queued or running, or until `limit` passes; true when
  // idle. Cheap when nothing is in flight. A job that posts another job (a fetch handing its
  // transfer to the HTTP workers) keeps the tally above zero, so the chain is waited for.
  static bool waitForAllIdle(std::chrono::milliseconds limit);
  // Jobs queued or running in all pools of the process.
  static std::size_t jobsInFlight();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bv::services
