/*
 * Runs coroutine routines and named delayed calls against the game and real clocks. A routine that
 * suspends reaches its scheduler through the task pointer in its promise and is queued in a heap
 * or in waiting_, and runDue later takes the entry out and resumes it. Queue entries carry ids,
 * not record pointers, so an entry whose routine or call has gone is recognised by a failed
 * lookup. A task's record stays in tasks_ while its coroutine runs, and finish removes it
 * afterwards.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/runtime.h"

namespace bv {

// ---- awaiters: they find the scheduler through the routine's task

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A nested routine that ends hands control straight to the parent awaiting it. A root has no
  // continuation, so the no-op handle returns control to RoutineScheduler::resume.
  if (auto next = h.promise().continuation) return next;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  // The child shares the parent's task, so a wait inside it is queued under the root routine's id
  // and stopping that id ends the whole chain.
  child.promise().task = parent.promise().task;
  child.promise().continuation = parent;
  return child;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineTask& task = *h.promise().task;
  task.scheduler->scheduleWait(task, h, seconds, clock);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const {
  RoutineTask& task = *h.promise().task;
  task.scheduler->scheduleNextFrame(task, h);
}

void WaitUntilAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask& task = *h.promise().task;
  // The queue entry takes ownership of the condition and frees it when the entry is dropped.
  task.scheduler->scheduleWaitUntil(task, h, std::unique_ptr<std::function<bool()>>(condition));
}

// ---- scheduler

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(runtime) {}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed directly instead of through finish, so no owner's list is touched here.
  for (auto& [id, task] : tasks_) {
    if (task->root) task->root.destroy();
  }
}

// Returns null both for a routine that has ended and for one that is marked to stop but still
// running.
RoutineTask* RoutineScheduler::live(std::uint64_t id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end() || it->second->killed) return nullptr;
  return it->second.get();
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine, std::string name) {
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->owner = &owner;
  task->name = std::move(name);
  task->root = routine.release();
  task->scheduler = this;
  // The promise and the tasks_ entry must be set before the first resume: the first wait reads the
  // task pointer, and resume looks the id up again.
  task->root.promise().task = task.get();
  RoutineTask& ref = *task;
  owner.routines_.push_back(ref.id);
  tasks_.emplace(ref.id, std::move(task));
  // Copied first because resume may finish the routine and free ref. A routine that ends without
  // waiting yields an id that no longer matches a task.
  RoutineId id{ref.id};
  resume(ref, ref.root);  // runs to its first wait at once
  return id;
}

void RoutineScheduler::resume(RoutineTask& task, std::coroutine_handle<> h) {
  std::uint64_t id = task.id;
  task.running = true;
  h.resume();
  // The task record may have been re-looked-up; it is never erased while running.
  RoutineTask& after = *tasks_.at(id);
  after.running = false;
  // Tests root, not h: h may be a nested routine that has ended while its parent went on to
  // another wait.
  if (after.killed || after.root.done()) finish(id);
}

void RoutineScheduler::finish(std::uint64_t id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  // The record leaves the map before anything else runs, so a lookup of this id during logging or
  // frame destruction finds nothing.
  std::unique_ptr<RoutineTask> task = std::move(it->second);
  tasks_.erase(it);
  if (task->root.done() && task->root.promise().error) {
    try {
      std::rethrow_exception(task->root.promise().error);
    } catch (const std::exception& e) {
      runtime_.log().error("Routine " + (task->name.empty() ? std::string("(unnamed)") : task->name) +
                           " of " + task->owner->typeInfo().name + " failed: " + e.what());
    } catch (...) {
      runtime_.log().error("Routine of " + task->owner->typeInfo().name + " failed");
    }
  }
  auto& list = task->owner->routines_;
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  task->root.destroy();  // destroys nested routines held by its frame too
}

void RoutineScheduler::stop(Behaviour& owner, RoutineId id) {
  auto it = tasks_.find(id.value);
  if (it == tasks_.end() || it->second->owner != &owner) return;
  // A running frame is still on the call stack and cannot be destroyed, so it is flagged and
  // finished once control comes back to the scheduler.
  if (it->second->running) {
    it->second->killed = true;
  } else {
    finish(id.value);
  }
}

void RoutineScheduler::stopAll(Behaviour& owner) {
  // Iterates over a copy because finish erases from owner.routines_.
  auto ids = owner.routines_;
  for (std::uint64_t id : ids) stop(owner, RoutineId{id});
}

void RoutineScheduler::scheduleWait(RoutineTask& task, std::coroutine_handle<> h, double seconds,
                                    Clock clock) {
  const Time& time = runtime_.time();
  if (clock == Clock::Game) {
    gameHeap_.push({time.gameSeconds() + seconds, nextSeq_++, task.id, h});
  } else {
    realHeap_.push({time.realSeconds() + seconds, nextSeq_++, task.id, h});
  }
}

void RoutineScheduler::scheduleNextFrame(RoutineTask& task, std::coroutine_handle<> h) {
  waiting_.push_back({task.id, h, nullptr});
}

void RoutineScheduler::scheduleWaitUntil(RoutineTask& task, std::coroutine_handle<> h,
                                         std::unique_ptr<std::function<bool()>> condition) {
  waiting_.push_back({task.id, h, std::move(condition)});
}

void RoutineScheduler::invoke(Behaviour& owner, std::string name, const MethodInfo& method,
                              double delay, double rate) {
  // A period of 0.0002 becomes 0.001, while 0 and negative rates keep their special meaning and
  // pass through.
  if (rate > 0.0 && rate < kMinRepeatPeriod) {
    runtime_.log().warning("invokeRepeating " + name + ": period " + std::to_string(rate) + " s is below " +
                           std::to_string(kMinRepeatPeriod) + " s; it repeats every " +
                           std::to_string(kMinRepeatPeriod) + " s");
    rate = kMinRepeatPeriod;
  }
  std::uint64_t id = nextId_++;
  invokes_.emplace(id, InvokeRecord{&owner, owner.lifeline(), std::move(name), method, rate});
  owner.invokes_.push_back(id);
  // The empty handle marks the target as an invoke id. Even with no delay the call waits for
  // runDue.
  gameHeap_.push({runtime_.time().gameSeconds() + std::max(0.0, delay), nextSeq_++, id, {}});
}

void RoutineScheduler::cancelInvokes(Behaviour& owner, std::string_view name) {
  auto& ids = owner.invokes_;
  // The heap entry stays behind, and dispatch ignores it when its id is not found.
  std::erase_if(ids, [&](std::uint64_t id) {
    auto it = invokes_.find(id);
    if (it == invokes_.end()) return true;
    if (!name.empty() && it->second.name != name) return false;
    invokes_.erase(it);
    return true;
  });
}

bool RoutineScheduler::isInvoking(const Behaviour& owner, std::string_view name) const {
  for (std::uint64_t id : owner.invokes_) {
    auto it = invokes_.find(id);
    if (it != invokes_.end() && (name.empty() || it->second.name == name)) return true;
  }
  return false;
}

void RoutineScheduler::runDue(double gameNow, double realNow) {
  // Taken once for both heaps, so a real-time wait queued by a game-time routine in this pass is
  // also held back.
  std::uint64_t seqLimit = nextSeq_;
  runHeap(gameHeap_, gameNow, seqLimit);
  runHeap(realHeap_, realNow, seqLimit);

  // Next-frame and wait-until entries queued from here on belong to the next frame.
  std::vector<Waiting> now;
  now.swap(waiting_);
  for (size_t i = 0; i < now.size(); ++i) {
    Waiting& w = now[i];
    // Looked up for each entry, since a routine resumed earlier in this loop may have stopped this
    // one.
    RoutineTask* task = live(w.task);
    if (!task) continue;
    if (w.until) {
      task->running = true;  // the condition may stop its own routine
      bool done = false;
      try {
        done = (*w.until)();
      } catch (const std::exception& e) {
        runtime_.log().error(std::string("Routine wait condition failed: ") + e.what());
        // A condition that throws ends its routine through the same path as a stop.
        task->killed = true;
      }
      task->running = false;
      if (task->killed) {
        finish(w.task);
        continue;
      }
      if (!done) {
        waiting_.push_back(std::move(w));
        continue;
      }
    }
    resume(*task, w.handle);
  }
}

void RoutineScheduler::runHeap(Heap& heap, double now, std::uint64_t seqLimit) {
  std::vector<Entry> later;
  while (!heap.empty() && heap.top().due <= now) {
    Entry e = heap.top();
    heap.pop();
    // Held entries stay out of the heap until the loop ends. Pushed back at once, a wait(0) entry
    // with due equal to now would be popped again without end.
    if (e.seq >= seqLimit) {
      later.push_back(e);
      continue;
    }
    dispatch(e, heap);
  }
  for (const Entry& e : later) heap.push(e);
}

void RoutineScheduler::dispatch(const Entry& e, Heap& heap) {
  if (e.handle) {
    if (RoutineTask* task = live(e.target)) resume(*task, e.handle);
    return;
  }
  auto it = invokes_.find(e.target);
  if (it == invokes_.end()) return;
  InvokeRecord& record = it->second;
  // The lifeline is checked before owner is used. For a dead owner just the record is erased, as
  // its id list may be gone too.
  if (!record.life->alive) {
    invokes_.erase(it);
    return;
  }
  Behaviour* owner = record.owner;
  MethodInfo method = record.method;  // the record may go away during the call
  bool repeating = record.rate >= 0.0;
  // At a due time of 1e14, neighbouring doubles are about 0.016 apart, so adding 0.001 gives the
  // same value back.
  if (repeating && record.rate > 0.0 && !(e.due + record.rate > e.due)) {
    // So late in a run that the period no longer moves the due time: repeating it would
    // run it at the same moment for ever.
    runtime_.log().error("invokeRepeating " + record.name + ": period " + std::to_string(record.rate) +
                         " s does not advance from " + std::to_string(e.due) + " s; the call stops repeating");
    repeating = false;
  }
  // Keeping the old seq stays below seqLimit, which allows several runs in one pass: due 1.00,
  // rate 0.01 and now 1.035 give calls for 1.00, 1.01, 1.02 and 1.03. A new seq, as in the
  // zero-rate branch, defers the next run to a later pass.
  if (repeating && record.rate > 0.0) {
    // Periods shorter than a frame catch up within the frame, as many calls as are due.
    heap.push({e.due + record.rate, e.seq, e.target, {}});
  } else if (repeating) {
    heap.push({runtime_.time().gameSeconds(), nextSeq_++, e.target, {}});  // once a frame
  } else {
    // A single call is removed before it runs, so isInvoking no longer counts it and the method
    // may schedule itself again.
    auto& ids = owner->invokes_;
    ids.erase(std::remove(ids.begin(), ids.end(), e.target), ids.end());
    invokes_.erase(it);
  }
  // The queues are settled before this call because the method may cancel itself or add calls, so
  // record and it are not used from here on.
  runtime_.guarded(*owner, "delayed call", [&] {
    method.call(owner->typeInfo().fromComponent(owner), owner, Value{});
  });
}

}  // namespace bv
