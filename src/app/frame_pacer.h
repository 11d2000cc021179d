#pragma once
// FramePacer: how much real time each frame of the player's loop reports to the runtime, and
// how long the loop waits between frames.
//
// - Fixed step (headless and fast runs): every frame is 1 / target frame rate, so runs repeat
//   exactly; a paced fixed-step run sleeps to keep that rate.
// - Wall clock (a window paced in real time): a frame reports the real time since the previous
//   frame began, so a slow frame is a long step rather than slow motion; the runtime caps the
//   game-time step at Time::maximumDeltaTime. A frame faster than the target rate waits out
//   the rest of its interval.

#include <functional>

namespace bv::app {

class FramePacer {
 public:
  enum class Mode { Fast, FixedPaced, WallClock };
  using Clock = std::function<double()>;                // monotonic seconds
  using SleepUntil = std::function<void(double when)>;  // on the same clock

  FramePacer(Mode mode, double step, Clock clock = steadySeconds, SleepUntil sleepUntil = sleepUntilSteady);

  // The real delta of the frame about to run.
  double beginFrame();
  // After the frame: waits for the next one when the run is paced.
  void endFrame();

  static double steadySeconds();
  static void sleepUntilSteady(double when);

 private:
  Mode mode_;
  double step_;
  Clock clock_;
  SleepUntil sleepUntil_;
  bool started_ = false;
  double frameStart_ = 0.0;  // wall clock: when the current frame began
  double next_ = 0.0;        // when the next frame is due
};

}  // namespace bv::app
