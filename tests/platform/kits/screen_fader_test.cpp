// The screen fader: out, the step, back in; in game time.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/kits/screen_fader.h"

namespace bv::kits {
namespace {

// Records the cover's alpha before and after a half-second wait, so a test can tell whether the
// screen was covered at both ends of the step.
class FadeUser : public Behaviour {
  BV_COMPONENT(FadeUser, Behaviour)
 public:
  std::vector<float> alphaDuringStep;
  bool stepDone = false;
  Routine Step() {
    alphaDuringStep.push_back(runtime().service<ScreenFader>().alpha());
    co_await wait(0.5);
    alphaDuringStep.push_back(runtime().service<ScreenFader>().alpha());
    stepDone = true;
  }
};

TEST(ScreenFaderTest, CoversTheScreenWhileTheStepRunsThenClears) {
  Runtime runtime;
  auto& fader = runtime.service<ScreenFader>();
  auto* user = runtime.createObject("User").addComponent<FadeUser>();
  // The fade out ends at 0.2 s, the step at about 0.7 s and the fade in at about 0.9 s; the checks
  // fall at 0.1, 0.25, 0.85 and 1.1 s. The step's first recorded alpha must be 1, so calling
  // Step() here may not run its body yet.
  user->startRoutine(fader.fadeOutRunFadeIn(0.2f, user->Step(), 0.2f));
  runtime.advance(0.1);
  EXPECT_GT(fader.alpha(), 0.3f);
  EXPECT_LT(fader.alpha(), 0.7f);
  EXPECT_FALSE(user->stepDone);
  runtime.advance(0.15);
  EXPECT_EQ(fader.alpha(), 1.0f);
  runtime.advance(0.6);
  EXPECT_TRUE(user->stepDone);
  EXPECT_EQ(user->alphaDuringStep, (std::vector<float>{1.0f, 1.0f}));
  runtime.advance(0.25);
  EXPECT_EQ(fader.alpha(), 0.0f);
}

TEST(ScreenFaderTest, AFadeEndedWithItsOwnerLeavesTheCoverToTheNextFade) {
  Runtime runtime;
  auto& fader = runtime.service<ScreenFader>();
  GameObject& owner = runtime.createObject("Owner");
  auto* user = owner.addComponent<FadeUser>();
  user->startRoutine(fader.fadeTo(1.0f, 1.0f));
  // Half of a one-second fade has run when the owner goes. The extra second afterwards would
  // finish the fade if its routine were still alive.
  runtime.advance(0.5);
  runtime.destroy(&owner);
  runtime.advance(1.0);
  const float stopped = fader.alpha();
  EXPECT_LT(stopped, 1.0f);  // the fade ended with its owner

  auto* next = runtime.createObject("Next").addComponent<FadeUser>();
  // A fade of zero length takes effect inside startRoutine: alpha is read with no time advanced.
  next->startRoutine(fader.fadeTo(0.0f, 0.0f));
  EXPECT_EQ(fader.alpha(), 0.0f);
}

}  // namespace
}  // namespace bv::kits
