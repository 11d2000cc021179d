/*
 * Holds the end of a frame until the worker pools are idle, then flushes the held-back log lines;
 * after a wait has timed out, later frames only poll the job count until it reaches zero.
 */
#include "app/background_work_sync.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/worker_pool.h"

namespace bv::app {

BackgroundWorkSync::BackgroundWorkSync(Log& log, std::chrono::milliseconds limit)
    : log_(log), limit_(limit) {
  log_.deferOtherThreads(true);
}

BackgroundWorkSync::~BackgroundWorkSync() { log_.deferOtherThreads(false); }

bool BackgroundWorkSync::afterFrame() {
  using services::WorkerPool;
  const bool settled = wait();
  // Lines the workers wrote during the frame go out now, after the frame's own lines.
  log_.flushDeferred();
  return settled;
}

bool BackgroundWorkSync::wait() {
  using services::WorkerPool;
  if (WorkerPool::jobsInFlight() == 0) {
    gaveUp_ = false;
    return true;
  }
  // Without this return each later frame would block for the whole limit again, 10 seconds by
  // default, while one job hangs.
  if (gaveUp_) return false;
  if (WorkerPool::waitForAllIdle(limit_)) return true;
  gaveUp_ = true;
  Log& log = log_;
  log.warning("Player: background work still running after " + std::to_string(limit_.count()) +
              " ms; the run goes on without it");
  return false;
}

}  // namespace bv::app
