// The ads test screen.

#include "platform/ui/text.h"
#include "services/demo_script.h"
#include "ads_fixture.h"

namespace bv::test {
namespace {

TEST_F(AdsTest, DemoScreensShareOneRewardCount) {
  // The demo calls below span six seconds, and the start-up app-open ad would come up about three
  // seconds in.
  sdk->setDefaultFill(ads::AdKind::AppOpen, false);  // no app-open ad in between
  start();
  auto make = [&](const char* name) {
    GameObject& object = runtime.createObject(name);
    auto* demo = object.addComponent<DemoScript>();
    demo->RewardedText = object.addComponent<ui::Text>();
    return demo;
  };
  DemoScript* first = make("DemoA");
  DemoScript* second = make("DemoB");

  first->ShowRewardedVideo();
  runtime.advance(2.0);
  EXPECT_EQ(first->RewardedText->text, "Reward : 1");

  // The queued outcome is used up by the next ad, so the second rewarded interstitial is watched
  // to the end. DemoB then reads 2 because the count lives in a runtime service: one reward from
  // DemoA, none for the skip, one from DemoB.
  sdk->viewer().queue(ads::ViewerOutcome::Close);  // Skip alone: no reward
  second->ShowRewardedinterstatial();
  runtime.advance(2.0);
  EXPECT_EQ(second->RewardedText->text, "");
  second->ShowRewardedinterstatial();
  runtime.advance(2.0);
  EXPECT_EQ(second->RewardedText->text, "Reward : 2");
  EXPECT_EQ(runtime.service<DemoRewardCounter>().reward, 2);

  first->SendAnalytics();
  EXPECT_EQ(analytics->events().back(), "Working_Well");
}

}  // namespace
}  // namespace bv::test
