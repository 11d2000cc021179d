// The reward protocol: what the asking screen hears after a rewarded ad, and what is
// requested next.

#include "services/ads_utility.h"
#include "ads_fixture.h"

namespace bv::test {
namespace {

using Calls = std::vector<std::string>;

// The length of expected does double duty: it is also the number of fresh ad requests the test
// demands. VideoWatched therefore needs two calls and two new requests, VideoAbandoned one of
// each.
struct RewardCase {
  const char* name;
  bool interstitial;  // rewarded interstitial, else rewarded video
  ads::ViewerOutcome outcome;
  Calls expected;
};

class RewardProtocolTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardProtocolTest, ListenerHearsTheOutcomeAndAFreshAdIsRequested) {
  const RewardCase& c = GetParam();
  start();
  const ads::AdKind kind =
      c.interstitial ? ads::AdKind::RewardedInterstitial : ads::AdKind::RewardedVideo;
  // Counted after start(), so requests made during startup stay out of the comparison below.
  const size_t before = requested(kind).size();
  ListenerSpy& screen = spy();

  // The outcome has to be queued before the show, so that it is in place when the ad opens.
  sdk->viewer().queue(c.outcome);
  const bool started = c.interstitial ? AdsUtility::showRewardedInterstatial(runtime, &screen)
                                      : AdsUtility::showRewardedVideo(runtime, &screen);
  ASSERT_TRUE(started);
  runtime.advance(2.0);

  EXPECT_EQ(screen.calls, c.expected);
  const Calls after = requested(kind);
  // Asserted, not just expected, because the loop below indexes by these sizes. With before at 1
  // and two expected calls the size must be 3, and the loop checks entries 1 and 2.
  ASSERT_EQ(after.size(), before + c.expected.size());  // one per report, first identifier
  for (size_t i = before; i < after.size(); ++i) {
    EXPECT_EQ(after[i], c.interstitial ? "rewinter-0" : "video-0");
  }
  EXPECT_EQ(logged("Call Back Object is Null"), 0u);
}

// A watched ad reports completion first and then the skip call as well, so a skip alone means no
// reward but a skip after a completion does not cancel it.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardProtocolTest,
    ::testing::Values(
        RewardCase{"VideoWatched", false, ads::ViewerOutcome::Watch,
                   {"RewardedVideoComplete", "RewardedVideoSkip"}},
        RewardCase{"VideoAbandoned", false, ads::ViewerOutcome::Close, {"RewardedVideoSkip"}},
        RewardCase{"InterstitialWatched", true, ads::ViewerOutcome::Watch,
                   {"RewardedInterstatialComplete", "RewardedInterstatiaSkip"}},
        RewardCase{"InterstitialAbandoned", true, ads::ViewerOutcome::Close,
                   {"RewardedInterstatiaSkip"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ScreenOutsideTheProtocolGetsTheNullListenerLineAndNoNewRequest) {
  start();
  PlainScreen& screen = *runtime.createObject("Plain").addComponent<PlainScreen>();
  const size_t before = requested(ads::AdKind::RewardedVideo).size();

  // The show itself succeeds for a screen that is no listener; only the reports afterwards find
  // nobody to call.
  ASSERT_TRUE(AdsUtility::showRewardedVideo(runtime, &screen));
  runtime.advance(2.0);

  // One line per report: the reward and the close.
  EXPECT_EQ(logged("AdmobMediationManager::Call Back Object is Null, Cant Reward Users. "
                   "Needs a Fix in Code."),
            2u);
  // The unchanged count ties the reload to a delivered report: a screen that cannot be called
  // leaves the shown ad unreplaced.
  EXPECT_EQ(requested(ads::AdKind::RewardedVideo).size(), before);
}

TEST_F(AdsTest, ListenerDestroyedWhileTheAdShowsIsTreatedAsNone) {
  start();
  ListenerSpy& screen = spy();
  ASSERT_TRUE(AdsUtility::showRewardedVideo(runtime, &screen));
  // Destroyed after the show was accepted but before time moves on. From here screen refers to a
  // dead object, so the checks read only the log.
  runtime.destroy(&screen.gameObject());
  runtime.advance(2.0);
  EXPECT_EQ(logged("Call Back Object is Null"), 2u);
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

TEST_F(AdsTest, RequestWithoutAComponentReportsToTheEarlierScreen) {
  start();
  ListenerSpy& first = spy("First");
  ListenerSpy& second = spy("Second");

  ASSERT_TRUE(AdsUtility::showRewardedVideo(runtime, &first));
  runtime.advance(2.0);
  // A null component leaves the earlier listener in place, so first collects two calls from each
  // show, four in total.
  ASSERT_TRUE(AdsUtility::showRewardedVideo(runtime, nullptr));
  runtime.advance(2.0);
  EXPECT_EQ(first.calls.size(), 4u);

  ASSERT_TRUE(AdsUtility::showRewardedVideo(runtime, &second));
  runtime.advance(2.0);
  // Passing a new component replaces the listener instead of adding one, so first stays at four.
  EXPECT_EQ(first.calls.size(), 4u);
  EXPECT_EQ(second.calls, (Calls{"RewardedVideoComplete", "RewardedVideoSkip"}));
}

TEST_F(AdsTest, RewardedVideoRequestFallsBackToTheRewardedInterstitial) {
  // Set before start(), so that the requests made at startup already go unfilled.
  sdk->setDefaultFill(ads::AdKind::RewardedVideo, false);
  start();
  ListenerSpy& screen = spy();

  EXPECT_TRUE(AdsUtility::showRewardedVideo(runtime, &screen));
  runtime.advance(2.0);

  EXPECT_GE(logged("Cant Show Rewarded Video, Ad not Loaded Yet."), 1u);
  // The screen hears the interstitial's own call names although it asked for a video, so a screen
  // that requests videos must handle both pairs.
  EXPECT_EQ(screen.calls, (Calls{"RewardedInterstatialComplete", "RewardedInterstatiaSkip"}));
  EXPECT_FALSE(manager->NoRewardedCanves->activeSelf());
}

TEST_F(AdsTest, NothingToShowGivesFalseAndTheNoVideoPanel) {
  sdk->setDefaultFill(ads::AdKind::RewardedVideo, false);
  sdk->setDefaultFill(ads::AdKind::RewardedInterstitial, false);
  start();
  ListenerSpy& screen = spy();

  EXPECT_FALSE(AdsUtility::showRewardedVideo(runtime, &screen));
  EXPECT_TRUE(manager->NoRewardedCanves->activeSelf());
  EXPECT_FALSE(manager->isAD_Call);
  // Gives a late report time to arrive before the list is checked for being empty.
  runtime.advance(2.0);
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(AdsTest, SpentRewardedInterstitialIsReplacedWhenShowingItAgainFails) {
  sdk->setDefaultFill(ads::AdKind::AppOpen, false);  // no app-open ad in between
  start();
  // Watched for a screen outside the protocol: no reload, so the spent ad stays held.
  PlainScreen& plain = *runtime.createObject("Plain").addComponent<PlainScreen>();
  ASSERT_TRUE(AdsUtility::showRewardedInterstatial(runtime, &plain));
  runtime.advance(2.0);
  // The precondition of this test: an ad that has already played still counts as available.
  ASSERT_TRUE(manager->isRewardedIntersitialAvailable());
  const size_t before = requested(ads::AdKind::RewardedInterstitial).size();

  ListenerSpy& screen = spy();
  // True means only that a held ad was found and its show attempted. The failure appears later, as
  // the panel and one new request.
  EXPECT_TRUE(AdsUtility::showRewardedInterstatial(runtime, &screen));
  runtime.advance(1.0);
  EXPECT_TRUE(manager->NoRewardedCanves->activeSelf());
  EXPECT_TRUE(screen.calls.empty());
  const Calls after = requested(ads::AdKind::RewardedInterstitial);
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back(), "rewinter-0");

  // The replacement plays.
  ASSERT_TRUE(AdsUtility::showRewardedInterstatial(runtime, &screen));
  runtime.advance(2.0);
  // Just one pair of calls, because the failed attempt before it reported nothing.
  EXPECT_EQ(screen.calls, (Calls{"RewardedInterstatialComplete", "RewardedInterstatiaSkip"}));
}

TEST_F(AdsTest, BeforeStartRewardedRequestsAreRefused) {
  ListenerSpy& screen = spy();
  EXPECT_FALSE(AdsUtility::showRewardedVideo(runtime, &screen));
  EXPECT_FALSE(AdsUtility::showRewardedInterstatial(runtime, &screen));
  EXPECT_TRUE(manager->NoRewardedCanves->activeSelf());
  AdsUtility::showAd(runtime, false);
  runtime.advance(1.0);
  // Covers ads of all kinds, so neither the refused rewarded calls nor showAd may trigger a load
  // before the manager has started.
  EXPECT_TRUE(sdk->requests().empty());
}

}  // namespace
}  // namespace bv::test
