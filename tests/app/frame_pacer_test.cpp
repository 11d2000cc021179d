#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace bv::app {
namespace {

// A clock the test moves: each frame "costs" its work time, sleeping moves to the deadline.
struct FakeClock {
  double now = 100.0;
  std::vector<double> sleeps;
  FramePacer make(FramePacer::Mode mode, double step) {
    return FramePacer(
        mode, step, [this] { return now; },
        [this](double when) {
          sleeps.push_back(when);
          if (when > now) now = when;
        });
  }
};

// Frames that take `work` seconds each; returns the reported time over `seconds` of wall time.
double reportedOver(FramePacer::Mode mode, double work, double seconds, FakeClock& clock) {
  FramePacer pacer = clock.make(mode, 1.0 / 60.0);
  const double start = clock.now;
  double reported = 0.0;
  while (clock.now - start < seconds) {
    reported += pacer.beginFrame();
    clock.now += work;
    pacer.endFrame();
  }
  return reported / (clock.now - start);
}

TEST(FramePacer, WallClockReportsRealTimeAtAnyFrameRate) {
  for (double work : {0.002, 1.0 / 60.0, 0.05, 0.1, 0.2}) {  // 60 fps capped .. 5 fps
    FakeClock clock;
    EXPECT_NEAR(reportedOver(FramePacer::Mode::WallClock, work, 60.0, clock), 1.0, 0.01) << work;
  }
}

TEST(FramePacer, FixedStepSlowsDownWhenFramesRunLate) {
  FakeClock clock;
  // Headless paced runs keep their fixed step: 20 frames a second of 1/60 s each.
  EXPECT_NEAR(reportedOver(FramePacer::Mode::FixedPaced, 0.05, 10.0, clock), 1.0 / 3.0, 0.01);
  FakeClock fast;
  EXPECT_NEAR(reportedOver(FramePacer::Mode::Fast, 0.05, 10.0, fast), 1.0 / 3.0, 0.01);
  EXPECT_TRUE(fast.sleeps.empty());
}

TEST(FramePacer, WallClockCapsTheRateAndNeverRacesAfterALateFrame) {
  FakeClock clock;
  FramePacer pacer = clock.make(FramePacer::Mode::WallClock, 0.01);
  pacer.beginFrame();
  clock.now += 0.001;  // quick frame: waits out its interval
  pacer.endFrame();
  EXPECT_DOUBLE_EQ(clock.now, 100.01);
  EXPECT_NEAR(pacer.beginFrame(), 0.01, 1e-9);
  clock.now += 0.5;  // a stall
  pacer.endFrame();
  EXPECT_NEAR(pacer.beginFrame(), 0.5, 1e-9);
  clock.now += 0.001;  // the frame after the stall waits a whole interval, no burst
  pacer.endFrame();
  EXPECT_NEAR(pacer.beginFrame(), 0.01, 1e-9);
}

}  // namespace
}  // namespace bv::app
