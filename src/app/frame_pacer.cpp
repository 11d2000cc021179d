/*
 * Gives each frame its time step and sleeps off what is left of its interval. beginFrame and
 * endFrame have to alternate, beginning with beginFrame, because that first call sets the deadline
 * endFrame waits for.
 */
#include "app/frame_pacer.h"

#include <chrono>
#include <thread>

namespace bv::app {

FramePacer::FramePacer(Mode mode, double step, Clock clock, SleepUntil sleepUntil)
    : mode_(mode), step_(step), clock_(std::move(clock)), sleepUntil_(std::move(sleepUntil)) {}

double FramePacer::steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePacer::sleepUntilSteady(double when) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(when))));
}

double FramePacer::beginFrame() {
  if (mode_ == Mode::Fast) return step_;
  const double now = clock_();
  if (!started_) {
    started_ = true;
    frameStart_ = now;
    next_ = now + step_;
    // No earlier frame exists to measure from, so the first one reports the nominal step.
    return step_;
  }
  if (mode_ == Mode::FixedPaced) return step_;
  const double delta = now - frameStart_;
  frameStart_ = now;
  // The next deadline counts from this frame's start, so after a late frame the loop never
  // races to catch up.
  next_ = now + step_;
  return delta > 0.0 ? delta : 0.0;
}

void FramePacer::endFrame() {
  if (mode_ == Mode::Fast) return;
  if (mode_ == Mode::FixedPaced) {
    sleepUntil_(next_);
    // Deadlines advance from the previous deadline, not from now: a start at 10.00 with step 0.02
    // gives 10.02, 10.04 and so on, so a late frame shortens the following waits and the average
    // rate holds.
    next_ += step_;
    return;
  }
  if (clock_() < next_) sleepUntil_(next_);
}

}  // namespace bv::app
