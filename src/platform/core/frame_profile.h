#pragma once
// Where a frame's time goes. Off by default; when on, Runtime::tick times each phase of the
// frame and each subsystem's hook within it ("Physics.fixedStep", "NavigationSystem.animate"),
// and, with per-component timing asked for as well, each behaviour callback by component type
// ("LevelManager.update"). The phases cover the whole frame, so their sum is the frame's time.
// Off, a phase costs one branch; benchmarks and tools read the totals.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bv {

enum class FramePhase : int {
  FixedUpdate,  // behaviours' fixedUpdate
  FixedStep,    // subsystems' fixed step: the physics step and its contact callbacks
  Input,
  Start,
  Update,
  Routines,  // routines and delayed calls that fell due
  Animate,   // tweens, animation, navigation agents
  LateUpdate,
  Audio,
  Destruction,
  SceneLoad,
  EndOfFrame,
  Count
};

const char* framePhaseName(FramePhase phase);

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;

  struct Entry {
    std::string name;
    double seconds = 0.0;
    std::uint64_t calls = 0;
  };

  bool enabled() const { return enabled_; }
  bool perComponent() const { return enabled_ && perComponent_; }
  // Starts or stops timing; the totals so far are kept (reset() clears them).
  void setEnabled(bool on, bool perComponentType = false) {
    enabled_ = on;
    perComponent_ = perComponentType;
  }
  void reset();

  std::uint64_t frames() const { return frames_; }
  double frameSeconds() const { return frameSeconds_; }
  double phaseSeconds(FramePhase phase) const { return phases_[index(phase)].seconds; }
  std::uint64_t phaseCalls(FramePhase phase) const { return phases_[index(phase)].calls; }
  // Subsystem hooks and component callbacks, most expensive first.
  std::vector<Entry> subsystemHooks() const { return sorted(hooks_); }
  std::vector<Entry> componentCallbacks() const { return sorted(callbacks_); }

  // ---- for the runtime
  void addFrame(double seconds) {
    ++frames_;
    frameSeconds_ += seconds;
  }
  void addPhase(FramePhase phase, double seconds) {
    Entry& e = phases_[index(phase)];
    e.seconds += seconds;
    ++e.calls;
  }
  // `key` tells apart objects of one type; `type` names it.
  void addHook(const void* key, const std::type_info& type, FramePhase phase, double seconds);
  void addCallback(const void* typeKey, const std::string& typeName, const char* callback, double seconds);

  static double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  }

 private:
  static std::size_t index(FramePhase phase) { return static_cast<std::size_t>(phase); }
  static std::vector<Entry> sorted(const std::vector<Entry>& entries);

  bool enabled_ = false;
  bool perComponent_ = false;
  std::uint64_t frames_ = 0;
  double frameSeconds_ = 0.0;
  Entry phases_[static_cast<std::size_t>(FramePhase::Count)];
  std::map<std::pair<const void*, int>, std::size_t> hookIndex_;
  std::vector<Entry> hooks_;
  std::map<std::pair<const void*, const char*>, std::size_t> callbackIndex_;
  std::vector<Entry> callbacks_;
};

// Laps of the frame: each lap() charges the time since the previous one to a phase.
class FrameLap {
 public:
  explicit FrameLap(FrameProfile& profile)
      : profile_(profile), on_(profile.enabled()), first_(on_ ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point{}),
        last_(first_) {}
  bool on() const { return on_; }
  void lap(FramePhase phase) {
    if (!on_) return;
    auto now = FrameProfile::Clock::now();
    profile_.addPhase(phase, FrameProfile::secondsBetween(last_, now));
    last_ = now;
  }
  // Ends the frame: its whole time, the sum of its laps.
  void finish() {
    if (on_) profile_.addFrame(FrameProfile::secondsBetween(first_, last_));
  }

 private:
  FrameProfile& profile_;
  bool on_;
  FrameProfile::Clock::time_point first_;
  FrameProfile::Clock::time_point last_;
};

}  // namespace bv
