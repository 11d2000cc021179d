#pragma once
// Routine: a timed sequence written as a C++20 coroutine. A member function returning Routine
// is started with Behaviour::startRoutine() and belongs to that behaviour: it ends when the
// behaviour is destroyed, when its object is switched off, or by stopAllRoutines(). A routine
// whose behaviour died while it waited is destroyed without resuming.
//
//   Routine LevelEnd() {
//     co_await wait(0.75f);          // game time: stretched by the time scale, frozen at 0
//     co_await waitRealtime(3.0f);   // real time
//     co_await nextFrame();
//     co_await waitUntil([this] { return done; });
//     co_await OtherSequence();      // runs the nested routine to its end
//   }
//
// Waits are served from timer queues, so a routine waiting for a long time costs nothing per
// frame until it is due. Nothing here is thread-safe: routines live on the main thread.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace bv {

class RoutineScheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    RoutineTask* task = nullptr;            // the started routine this frame belongs to
    std::coroutine_handle<> continuation;   // the routine awaiting this one, if nested
    std::exception_ptr error;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // co_await of a nested routine: it starts at once and the caller resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; stopping a finished one is harmless.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

enum class Clock { Game, Real };

struct WaitAwaiter {
  double seconds;
  Clock clock;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Trivially destructible on purpose: GCC 12 may destroy a co_await operand's temporaries
// twice, so the condition lives on the heap and belongs to the scheduler once suspended.
struct WaitUntilAwaiter {
  std::function<bool()>* condition;  // owned until handed to the scheduler
  bool await_ready() const {
    if ((*condition)()) {
      delete condition;
      return true;
    }
    return false;
  }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits in game time: stretched by the time scale and frozen while it is 0.
inline WaitAwaiter wait(double seconds) { return {seconds, Clock::Game}; }
// Waits in real time, whatever the time scale.
inline WaitAwaiter waitRealtime(double seconds) { return {seconds, Clock::Real}; }
inline NextFrameAwaiter nextFrame() { return {}; }
// Checked once per frame, after update.
// GCC 12 destroys the captures of a lambda written inside a co_await expression twice.
// A condition that owns resources (a captured shared_ptr, string, std::function) must
// therefore be a named variable: `auto ready = [p] { return *p; }; co_await waitUntil(ready);`
// Conditions capturing only `this`, references or plain values may be written in place.
template <class F>
WaitUntilAwaiter waitUntil(F&& condition) {
  static_assert(std::is_lvalue_reference_v<F> ||
                    std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                "name a condition that owns resources before co_await (see waitUntil)");
  return {new std::function<bool()>(std::forward<F>(condition))};
}
template <class F>
WaitUntilAwaiter waitWhile(F&& condition) {
  static_assert(std::is_lvalue_reference_v<F> ||
                    std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                "name a condition that owns resources before co_await (see waitUntil)");
  return {new std::function<bool()>(
      [c = std::function<bool()>(std::forward<F>(condition))] { return !c(); })};
}

}  // namespace bv
