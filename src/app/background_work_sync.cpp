#include "app/background_work_sync.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/worker_pool.h"

namespace bv::app {

bool BackgroundWorkSync::afterFrame(Log& log) {
  using services::WorkerPool;
  if (WorkerPool::jobsInFlight() == 0) {
    gaveUp_ = false;
    return true;
  }
  if (gaveUp_) return false;
  if (WorkerPool::waitForAllIdle(limit_)) return true;
  gaveUp_ = true;
  log.warning("Player: background work still running after " + std::to_string(limit_.count()) +
              " ms; the run goes on without it");
  return false;
}

}  // namespace bv::app
