// The frame profile's accounting: each phase and hook is charged what it spent, the phases add
// up to the frame, and nothing is counted while the profile is off.
#include <gtest/gtest.h>

#include "platform/core/frame_profile.h"
#include "platform/core/runtime.h"

namespace bv {
namespace {

// Spends at least `seconds` of steady time.
void spendAtLeast(double seconds) {
  // Waits by spinning on the clock type the profile itself declares, so time spent and time
  // charged are measured alike.
  auto until = FrameProfile::Clock::now() + std::chrono::duration_cast<FrameProfile::Clock::duration>(
                                                std::chrono::duration<double>(seconds));
  while (FrameProfile::Clock::now() < until) {
  }
}

class SlowUpdater : public Behaviour {
  BV_COMPONENT(SlowUpdater, Behaviour)
 public:
  void update() override { spendAtLeast(0.001); }
  static void reflect(TypeBuilder<SlowUpdater>&) {}
};

// Its 2 ms animate outweighs the updater's 1 ms, which makes it the hook expected first in the
// sorted list. The step count gives the test an independent figure for the fixed-step calls.
class SlowAnimator : public Subsystem {
 public:
  int steps = 0;
  void animate(float) override { spendAtLeast(0.002); }
  void fixedStep(float) override { ++steps; }
};

TEST(FrameProfile, PhasesAndHooksAreChargedWhatTheySpentAndAddUpToTheFrame) {
  registerType<SlowUpdater>();
  Runtime runtime;
  runtime.createObject("Slow").addComponent<SlowUpdater>();
  SlowAnimator& animator = runtime.service<SlowAnimator>();
  runtime.advanceFrames(2);  // off: nothing counted
  EXPECT_EQ(runtime.profile().frames(), 0u);
  EXPECT_EQ(runtime.profile().phaseSeconds(FramePhase::Update), 0.0);

  runtime.profile().setEnabled(true);
  // The counter has run since the first frame, while the profile counts only from here, so the
  // steps of the unprofiled frames are subtracted below.
  const int stepsBefore = animator.steps;
  runtime.advanceFrames(3);
  const FrameProfile& profile = runtime.profile();
  EXPECT_EQ(profile.frames(), 3u);
  // Three frames of at least 1 ms give 0.003 s, and of 2 ms give 0.006 s. These are lower bounds
  // because a busy machine may take longer.
  EXPECT_GE(profile.phaseSeconds(FramePhase::Update), 0.003);
  EXPECT_GE(profile.phaseSeconds(FramePhase::Animate), 0.006);
  EXPECT_EQ(profile.phaseCalls(FramePhase::Update), 3u);
  EXPECT_EQ(profile.phaseCalls(FramePhase::FixedStep), static_cast<std::uint64_t>(animator.steps - stepsBefore));

  double phases = 0.0;
  // Relies on the phases being numbered from 0 with Count as the last enumerator.
  for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) phases += profile.phaseSeconds(static_cast<FramePhase>(p));
  EXPECT_NEAR(phases, profile.frameSeconds(), 1e-9);

  std::vector<FrameProfile::Entry> hooks = profile.subsystemHooks();
  ASSERT_FALSE(hooks.empty());
  EXPECT_EQ(hooks.front().name, "SlowAnimator.animate");  // the most expensive first
  EXPECT_EQ(hooks.front().calls, 3u);
  EXPECT_GE(hooks.front().seconds, 0.006);
  // A hook runs inside its phase, so it cannot be charged more than the phase.
  EXPECT_LE(hooks.front().seconds, profile.phaseSeconds(FramePhase::Animate));
  EXPECT_TRUE(profile.componentCallbacks().empty());  // per-component timing was not asked for

  // The second argument asks for per-component timing. Two frames of at least 1 ms then give two
  // calls and 0.002 s.
  runtime.profile().setEnabled(true, true);
  runtime.advanceFrames(2);
  std::vector<FrameProfile::Entry> callbacks = runtime.profile().componentCallbacks();
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].name, "SlowUpdater.update");
  EXPECT_EQ(callbacks[0].calls, 2u);
  EXPECT_GE(callbacks[0].seconds, 0.002);

  runtime.profile().reset();
  EXPECT_EQ(runtime.profile().frames(), 0u);
  EXPECT_TRUE(runtime.profile().subsystemHooks().empty());
}

}  // namespace
}  // namespace bv
