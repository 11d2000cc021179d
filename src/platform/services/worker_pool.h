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
// - In a build without threads (a web page that is not cross-origin isolated) a pool has no
//   threads of its own: its jobs wait until the main loop calls runQueuedJobsHere(), in
//   posting order, and shutdown() runs what is still queued on the calling thread.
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
  // Whether pools run their jobs on threads of their own (false in a build without threads).
  static constexpr bool hasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
  }
  // Without threads: runs on the calling thread the jobs queued in every pool when the call
  // began (jobs they post wait for the next call); returns how many ran. With threads: 0.
  static std::size_t runQueuedJobsHere();
  // Jobs queued or running in all pools of the process.
  static std::size_t jobsInFlight();

 private:
  void run();
  // Takes the next queued job; false when there is none.
  bool takeJob(std::function<void()>& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bv::services
