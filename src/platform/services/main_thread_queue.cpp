/*
 * Hands tasks from posting threads to a draining thread through one mutex-guarded vector, with a
 * condition variable for callers that wait.
 */
#include "platform/services/main_thread_queue.h"

namespace bv::services {

void MainThreadQueue::post(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
}

std::size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole batch lets tasks run unlocked, so a task can call post() without deadlock.
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  return batch.size();
}

bool MainThreadQueue::waitForTask(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace bv::services
