/*
 * Runs queued jobs on each pool's threads and keeps one process-wide count of unfinished jobs.
 * post() queues and counts a job, run() takes it from the front and uncounts it once it has
 * returned, and shutdown() lets the queue drain before joining. waitForAllIdle() sleeps on the
 * shared count until it reaches zero or the limit passes.
 */
#include "platform/services/worker_pool.h"

namespace bv::services {

namespace {

// The process-wide tally of jobs in flight. Platform bookkeeping only: no game state.
struct InFlight {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t jobs = 0;
};

InFlight& inFlight() {
  static InFlight tally;
  return tally;
}

void countStarted() {
  std::lock_guard lock(inFlight().mutex);
  ++inFlight().jobs;
}

void countFinished() {
  InFlight& tally = inFlight();
  bool nowIdle = false;
  {
    std::lock_guard lock(tally.mutex);
    if (tally.jobs > 0) --tally.jobs;
    nowIdle = tally.jobs == 0;
  }
  if (nowIdle) tally.idle.notify_all();
}

}  // namespace

bool WorkerPool::waitForAllIdle(std::chrono::milliseconds limit) {
  InFlight& tally = inFlight();
  std::unique_lock lock(tally.mutex);
  return tally.idle.wait_for(lock, limit, [&] { return tally.jobs == 0; });
}

std::size_t WorkerPool::jobsInFlight() {
  std::lock_guard lock(inFlight().mutex);
  return inFlight().jobs;
}

WorkerPool::WorkerPool(std::size_t threadCount) {
  if (threadCount == 0) threadCount = 1;
  threads_.reserve(threadCount);
  // The threads start last, when the mutex, queue and flag that run() uses are already
  // constructed.
  for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    countStarted();  // under the pool's lock: counted before any thread can finish it
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The wait ends with an empty queue only when stopping_ is set, so jobs queued before
      // shutdown() still run.
      if (jobs_.empty()) return;  // stopping and drained
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so a job can call post() on its own pool.
    job();
    countFinished();
  }
}

}  // namespace bv::services
