#pragma once
// Timer queues for routines and delayed calls. A waiting routine or a pending call costs
// nothing per frame until it is due: entries sit in a min-heap by due time, one heap per
// clock. Entries added while the due entries of a frame are being run wait for the next
// frame, so `wait(0)` and zero-period repeats never spin within one frame; a repeating call
// whose period is shorter than the frame runs as many times as it fell due.
// Stopped routines and cancelled calls are dropped lazily when their entry comes up.

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace bv {

class Behaviour;
class Runtime;

struct RoutineTask {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::string name;
  Routine::Handle root;
  RoutineScheduler* scheduler = nullptr;
  bool running = false;  // somewhere on the call stack right now
  bool killed = false;   // stop requested while running; destroyed when it suspends
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Runtime& runtime);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId start(Behaviour& owner, Routine routine, std::string name);
  void stop(Behaviour& owner, RoutineId id);
  void stopAll(Behaviour& owner);

  // rate < 0: a single call; 0: once a frame; a period shorter than a frame runs as many
  // times as it fell due. A positive period below kMinRepeatPeriod is raised to it (with a
  // warning); a period too small to advance the due time ends the repeating (an error).
  static constexpr double kMinRepeatPeriod = 0.001;
  void invoke(Behaviour& owner, std::string name, const MethodInfo& method, double delay,
              double rate);
  void cancelInvokes(Behaviour& owner, std::string_view name);  // empty name: all
  bool isInvoking(const Behaviour& owner, std::string_view name) const;

  // Runs every routine and call that is due at these clock readings.
  void runDue(double gameNow, double realNow);

  // Called by the awaiters.
  void scheduleWait(RoutineTask& task, std::coroutine_handle<> h, double seconds, Clock clock);
  void scheduleNextFrame(RoutineTask& task, std::coroutine_handle<> h);
  void scheduleWaitUntil(RoutineTask& task, std::coroutine_handle<> h,
                         std::unique_ptr<std::function<bool()>> condition);

  size_t routineCount() const { return tasks_.size(); }
  size_t invokeCount() const { return invokes_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    std::uint64_t target;         // task id, or invoke id when handle is null
    std::coroutine_handle<> handle;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
  struct InvokeRecord {
    Behaviour* owner;
    std::shared_ptr<Lifeline> life;
    std::string name;
    MethodInfo method;
    double rate;
  };
  struct Waiting {
    std::uint64_t task;
    std::coroutine_handle<> handle;
    std::shared_ptr<std::function<bool()>> until;  // null for next-frame waits
  };

  void runHeap(Heap& heap, double now, std::uint64_t seqLimit);
  void dispatch(const Entry& entry, Heap& heap);
  void resume(RoutineTask& task, std::coroutine_handle<> h);
  void finish(std::uint64_t id);
  RoutineTask* live(std::uint64_t id);

  Runtime& runtime_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextSeq_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<RoutineTask>> tasks_;
  std::unordered_map<std::uint64_t, InvokeRecord> invokes_;
  Heap gameHeap_;
  Heap realHeap_;
  std::vector<Waiting> waiting_;
};

}  // namespace bv
