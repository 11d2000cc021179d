#pragma once
// Playhead: the time inside a clip or state, kept as a start value plus the clock time it
// was taken at and a rate. Reading it at any moment gives the exact time, so a query in
// update sees the same answer as the animation step that comes after it.

namespace bv::animation {

class Playhead {
 public:
  double at(double now) const { return running_ ? base_ + (now - since_) * rate_ : base_; }
  double rate() const { return rate_; }
  bool running() const { return running_; }

  void restart(double now, double time, bool running) {
    base_ = time;
    since_ = now;
    running_ = running;
  }
  void setRate(double now, double rate) {
    rebase(now);
    rate_ = rate > 0.0 ? rate : 0.0;
  }
  void pause(double now) {
    rebase(now);
    running_ = false;
  }
  void resume(double now) {
    since_ = now;
    running_ = true;
  }

 private:
  void rebase(double now) {
    base_ = at(now);
    since_ = now;
  }
  double base_ = 0.0;
  double since_ = 0.0;
  double rate_ = 1.0;
  bool running_ = false;
};

// Frame clocks are sums of binary fractions: a frame that lands on a boundary may miss it
// by rounding, which must not cost a whole frame.
inline constexpr double kTimeSlack = 1e-6;

}  // namespace bv::animation
