#include "platform/services/worker_pool.h"

#include <algorithm>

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

// The pools of a build without threads, whose jobs the main loop runs.
struct ThreadlessPools {
  std::mutex mutex;
  std::vector<WorkerPool*> pools;
};

ThreadlessPools& threadlessPools() {
  static ThreadlessPools registry;
  return registry;
}

}  // namespace

bool WorkerPool::waitForAllIdle(std::chrono::milliseconds limit) {
  if (!hasThreads()) {
    // Nothing else would run the jobs: run them here until none is left or time is up.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (jobsInFlight() > 0) {
      if (runQueuedJobsHere() == 0 || std::chrono::steady_clock::now() >= end) break;
    }
    return jobsInFlight() == 0;
  }
  InFlight& tally = inFlight();
  std::unique_lock lock(tally.mutex);
  return tally.idle.wait_for(lock, limit, [&] { return tally.jobs == 0; });
}

std::size_t WorkerPool::runQueuedJobsHere() {
  if (hasThreads()) return 0;
  std::vector<std::pair<WorkerPool*, std::size_t>> queued;
  {
    std::lock_guard lock(threadlessPools().mutex);
    for (WorkerPool* pool : threadlessPools().pools) {
      std::lock_guard poolLock(pool->mutex_);
      if (!pool->jobs_.empty()) queued.emplace_back(pool, pool->jobs_.size());
    }
  }
  // A job may destroy another pool (its owner shutting down): look each pool up again.
  std::size_t ran = 0;
  for (auto [pool, count] : queued) {
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> job;
      {
        std::lock_guard lock(threadlessPools().mutex);
        const auto& pools = threadlessPools().pools;
        if (std::find(pools.begin(), pools.end(), pool) == pools.end()) break;
        if (!pool->takeJob(job)) break;
      }
      job();
      countFinished();
      ++ran;
    }
  }
  return ran;
}

bool WorkerPool::takeJob(std::function<void()>& job) {
  std::lock_guard lock(mutex_);
  if (jobs_.empty()) return false;
  job = std::move(jobs_.front());
  jobs_.pop_front();
  return true;
}

std::size_t WorkerPool::jobsInFlight() {
  std::lock_guard lock(inFlight().mutex);
  return inFlight().jobs;
}

WorkerPool::WorkerPool(std::size_t threadCount) {
  if (!hasThreads()) {
    std::lock_guard lock(threadlessPools().mutex);
    threadlessPools().pools.push_back(this);
    return;
  }
  if (threadCount == 0) threadCount = 1;
  threads_.reserve(threadCount);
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
  if (!hasThreads()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // What is queued still runs, here, as the threads would have run it.
    std::function<void()> job;
    while (takeJob(job)) {
      job();
      countFinished();
    }
    std::lock_guard lock(threadlessPools().mutex);
    auto& pools = threadlessPools().pools;
    pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
    return;
  }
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
