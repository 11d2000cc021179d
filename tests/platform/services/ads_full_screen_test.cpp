/*
 * Drives the simulated ads SDK through showing full-screen ads and compares the events it
 * delivers, in order, with the expected list. A test loads an ad, shows it and then moves a
 * hand-driven clock; the events arrive from the SDK's update, not from the show call. One
 * parameterized test crosses the full-screen ad kinds with the viewer's outcomes. The rest cover
 * handlers that replace, destroy or show ads while an event is being delivered, early closing, the
 * app's background state and configured revenue.
 */
#include <gtest/gtest.h>

#include "ads_test_fixture.h"

namespace bv::ads::testing {
namespace {

using Events = std::vector<std::string>;

class FullScreenFixture : public AdsFixture {
 protected:
  // Loads an ad of `kind` with every event slot spied, then shows it. Returns once the
  // show call has been made (no update since).
  void loadAndShow(AdKind kind, const std::string& adUnitId = "id") {
    // Clearing between the load and the show leaves the list with nothing but this ad's show
    // events.
    load(kind, adUnitId);
    events.clear();
    show(kind);
  }

  // Interstitials and rewarded videos exist before loading, so their handlers are attached first.
  // The other two kinds are handed over by the load callback, which attaches the handlers there.
  void load(AdKind kind, const std::string& adUnitId) {
    switch (kind) {
      case AdKind::Interstitial:
        interstitial = sdk.createInterstitial(adUnitId);
        interstitial->onAdOpening = spy("opening");
        interstitial->onAdClosed = spy("closed");
        interstitial->onAdFailedToShow = errorSpy("failed to show");
        interstitial->onPaidEvent = paidSpy();
        interstitial->load({});
        break;
      case AdKind::RewardedVideo:
        rewarded = sdk.createRewardedVideo(adUnitId);
        rewarded->onAdOpening = spy("opening");
        rewarded->onAdClosed = spy("closed");
        rewarded->onAdFailedToShow = errorSpy("failed to show");
        rewarded->onUserEarnedReward = rewardSpy();
        rewarded->onPaidEvent = paidSpy();
        rewarded->load({});
        break;
      case AdKind::RewardedInterstitial:
        sdk.loadRewardedInterstitial(adUnitId, {}, [this](auto ad, const AdError*) {
          rewardedInterstitial = ad;
          ad->onAdPresented = spy("presented");
          ad->onAdDismissed = spy("dismissed");
          ad->onAdFailedToPresent = errorSpy("failed to present");
          ad->onPaidEvent = paidSpy();
        });
        break;
      case AdKind::AppOpen:
        sdk.loadAppOpen(adUnitId, ScreenOrientation::LandscapeLeft, {},
                        [this](auto ad, const AdError*) {
                          appOpen = ad;
                          ad->onAdPresented = spy("presented");
                          ad->onAdDismissed = spy("dismissed");
                          ad->onAdImpressionRecorded = spy("impression");
                          ad->onAdFailedToPresent = errorSpy("failed to present");
                          ad->onPaidEvent = paidSpy();
                        });
        break;
      case AdKind::Banner:
        // FAIL returns from this function, so the clock is not advanced for a banner.
        FAIL() << "not a full-screen kind";
    }
    // Equals the load latency in quietConfig(), so this update completes the load. Raising the
    // latency there means raising this too.
    advance(0.5);
  }

  void show(AdKind kind) {
    switch (kind) {
      case AdKind::Interstitial: interstitial->show(); break;
      case AdKind::RewardedVideo: rewarded->show(); break;
      case AdKind::RewardedInterstitial:
        // The pointer is filled by the load callback and stays null if no ad of this kind has been
        // loaded. The assertion leaves this helper but does not end the calling test.
        ASSERT_NE(rewardedInterstitial, nullptr);
        // This kind takes its reward handler at show time, while a rewarded video has it as a
        // field set before loading.
        rewardedInterstitial->show(rewardSpy());
        break;
      case AdKind::AppOpen:
        ASSERT_NE(appOpen, nullptr);
        appOpen->show();
        break;
      case AdKind::Banner: FAIL(); break;
    }
  }

  // One slot per kind holds the latest ad. Loading the same kind again replaces it and drops the
  // fixture's reference to the previous one.
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedVideoAd> rewarded;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitial;
  std::shared_ptr<AppOpenAd> appOpen;
};

// One row of the table: what to show, how the viewer reacts and which events belong to each of the
// two stages.
struct ViewerCase {
  AdKind kind;
  ViewerOutcome outcome;
  Events atShow;     // delivered by the first update after show()
  Events atClose;    // delivered once the watch / close time has passed
};

class ViewerSequenceTest : public FullScreenFixture,
                           public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerSequenceTest, EventsFollowTheViewersChoice) {
  const ViewerCase& c = GetParam();
  // The outcome has to be queued before the show, or the viewer's default would be used.
  sdk.viewer().queue(c.outcome);
  loadAndShow(c.kind);
  EXPECT_TRUE(events.empty()) << "nothing is delivered from inside show()";

  // An update without any time passing is enough to deliver the opening events.
  advance(0.0);
  EXPECT_EQ(events, c.atShow);
  // Matches the watch and close times in quietConfig(). A failed ad has no closing events, so
  // either wait suits it.
  const double duration = c.outcome == ViewerOutcome::Watch ? 1.0 : 0.5;
  // Stopping a hundredth of a second short proves that the closing events do not come early; the
  // next step reaches the end.
  advance(duration - 0.01);
  EXPECT_EQ(events, c.atShow) << "closing events wait for the viewer";
  advance(0.01);
  // The event list is not cleared between stages, so the final check compares both parts joined
  // together.
  Events all = c.atShow;
  all.insert(all.end(), c.atClose.begin(), c.atClose.end());
  EXPECT_EQ(events, all);
  EXPECT_FALSE(sdk.isFullScreenAdShowing());
}

// The text paidSpy() produces for the revenue that applies when a test configures none.
const char* kPaid = "paid 1000 USD";

// Rewards appear just for the two rewarded kinds, and there just when the ad is watched. A failed
// show reports its error alone, with no payment or close, and an app open ad adds an impression
// before the payment.
INSTANTIATE_TEST_SUITE_P(
    KindsAndOutcomes, ViewerSequenceTest,
    ::testing::Values(
        ViewerCase{AdKind::RewardedVideo, ViewerOutcome::Watch, {"opening", kPaid},
                   {"reward", "closed"}},
        ViewerCase{AdKind::RewardedVideo, ViewerOutcome::Close, {"opening", kPaid}, {"closed"}},
        ViewerCase{AdKind::RewardedVideo, ViewerOutcome::Fail,
                   {"failed to show: The ad failed to show."}, {}},
        ViewerCase{AdKind::RewardedInterstitial, ViewerOutcome::Watch, {"presented", kPaid},
                   {"reward", "dismissed"}},
        ViewerCase{AdKind::RewardedInterstitial, ViewerOutcome::Close, {"presented", kPaid},
                   {"dismissed"}},
        ViewerCase{AdKind::RewardedInterstitial, ViewerOutcome::Fail,
                   {"failed to present: The ad failed to show."}, {}},
        ViewerCase{AdKind::Interstitial, ViewerOutcome::Watch, {"opening", kPaid}, {"closed"}},
        ViewerCase{AdKind::Interstitial, ViewerOutcome::Close, {"opening", kPaid}, {"closed"}},
        ViewerCase{AdKind::Interstitial, ViewerOutcome::Fail,
                   {"failed to show: The ad failed to show."}, {}},
        ViewerCase{AdKind::AppOpen, ViewerOutcome::Watch, {"presented", "impression", kPaid},
                   {"dismissed"}},
        ViewerCase{AdKind::AppOpen, ViewerOutcome::Close, {"presented", "impression", kPaid},
                   {"dismissed"}},
        ViewerCase{AdKind::AppOpen, ViewerOutcome::Fail,
                   {"failed to present: The ad failed to show."}, {}}),
    [](const auto& info) {
      // GoogleTest requires unique names made of letters, digits and underscores, so both parts
      // must keep to those characters.
      return std::string(configKey(info.param.kind)) + "_" + toString(info.param.outcome);
    });

class FullScreenTest : public FullScreenFixture {};

// Three ads meet Close, Fail and then the default Watch, so just the third one gives a reward.
TEST_F(FullScreenTest, QueuedOutcomesComeFirstThenTheDefault) {
  sdk.viewer().setDefaultOutcome(ViewerOutcome::Watch);
  sdk.viewer().queue(ViewerOutcome::Close);
  sdk.viewer().queue(ViewerOutcome::Fail);
  std::vector<bool> rewardedEach;
  for (int i = 0; i < 3; ++i) {
    loadAndShow(AdKind::RewardedVideo);
    advance(0.0);
    // One second covers the longest outcome, so the ad has finished before the next one is shown.
    advance(1.0);
    rewardedEach.push_back(std::find(events.begin(), events.end(), "reward") != events.end());
  }
  EXPECT_EQ(rewardedEach, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(sdk.viewer().queuedCount(), 0u);
}

TEST_F(FullScreenTest, ZeroWatchTimeDeliversEverythingInOneUpdate) {
  sdk.setWatchSeconds(0.0);
  loadAndShow(AdKind::RewardedVideo);
  advance(0.0);
  EXPECT_EQ(events, (Events{"opening", kPaid, "reward", "closed"}));
}

TEST_F(FullScreenTest, ShownAdsAreUsedUp) {
  loadAndShow(AdKind::Interstitial);
  // The ad counts as used from the show call on, before any update has run.
  EXPECT_FALSE(interstitial->isLoaded());
  advance(0.0);
  advance(1.0);
  events.clear();
  interstitial->show();
  advance(0.0);
  EXPECT_EQ(events, (Events{"failed to show: The ad is not ready to be shown."}));

  load(AdKind::AppOpen, "ao");
  appOpen->show();
  advance(0.0);
  advance(1.0);
  events.clear();
  // An app open ad reports a second show with a different message from an interstitial's.
  appOpen->show();
  advance(0.0);
  EXPECT_EQ(events, (Events{"failed to present: The ad has already been shown."}));
}

TEST_F(FullScreenTest, OnlyOneFullScreenAdAtATime) {
  // The interstitial is loaded first so that it is ready; its refusal can then come from nothing
  // but the video on screen.
  load(AdKind::Interstitial, "int");
  loadAndShow(AdKind::RewardedVideo, "rv");
  advance(0.0);
  events.clear();
  interstitial->show();
  advance(0.0);
  EXPECT_EQ(events, (Events{"failed to show: Another full-screen ad is already showing."}));
  EXPECT_TRUE(interstitial->isLoaded()) << "a refused show does not use the ad up";
  ASSERT_TRUE(sdk.showingAd().has_value());
  EXPECT_EQ(sdk.showingAd()->kind, AdKind::RewardedVideo);
  EXPECT_EQ(sdk.showingAd()->adUnitId, "rv");
}

// The mediation code replaces its rewarded object when the reward arrives; the ad on
// screen still has to report its close.
TEST_F(FullScreenTest, AdReleasedByItsRewardHandlerStillCloses) {
  loadAndShow(AdKind::RewardedVideo);
  // Replaces the spy after the show call but before the first update, in time for the reward.
  rewarded->onUserEarnedReward = [this](const Reward& reward) {
    events.push_back("reward " + reward.type);
    // This drops the fixture's reference to the ad whose handler is running. The later "closed"
    // event shows that the SDK keeps the ad usable until it ends.
    rewarded = sdk.createRewardedVideo("next");
  };
  advance(0.0);
  advance(1.0);
  EXPECT_EQ(events, (Events{"opening", kPaid, "reward Reward", "closed"}));
}

TEST_F(FullScreenTest, AdDestroyedByItsRewardHandlerClosesSilently) {
  loadAndShow(AdKind::RewardedVideo);
  rewarded->onUserEarnedReward = [this](const Reward&) {
    events.push_back("reward");
    // Unlike a released ad, a destroyed one sends no closed event, yet the screen must still be
    // freed.
    rewarded->destroy();
  };
  advance(0.0);
  advance(1.0);
  EXPECT_EQ(events, (Events{"opening", kPaid, "reward"}));
  EXPECT_FALSE(sdk.isFullScreenAdShowing());
}

TEST_F(FullScreenTest, ClosedHandlerMayShowTheNextAd) {
  load(AdKind::Interstitial, "int");
  loadAndShow(AdKind::RewardedVideo, "rv");
  rewarded->onAdClosed = [this] {
    events.push_back("closed");
    // Works because the finished ad no longer blocks a new one when its closed handler runs. The
    // new ad's opening events wait for a later update.
    interstitial->show();
  };
  advance(0.0);
  advance(1.0);
  advance(0.0);
  EXPECT_EQ(events, (Events{"opening", kPaid, "reward", "closed", "opening", kPaid}));
  ASSERT_TRUE(sdk.showingAd().has_value());
  EXPECT_EQ(sdk.showingAd()->kind, AdKind::Interstitial);
}

// The person closes a rewarded video with its close button half-way: it ends now, as a
// closed ad does (no reward), and the viewer's own choice later changes nothing.
TEST_F(FullScreenTest, CloseButtonEndsTheAdOnScreenWithoutItsReward) {
  // With nothing on screen there is nothing to close, and the call says so by returning false.
  EXPECT_FALSE(sdk.closeShowingAd());
  loadAndShow(AdKind::RewardedVideo);
  advance(0.0);
  ASSERT_TRUE(sdk.showingAd().has_value());
  // endsAt is a time on the SDK's clock, so the remaining time is the difference from now(): the
  // full watch time of 1.0 here, and 0.6 after 0.4 seconds.
  EXPECT_DOUBLE_EQ(sdk.showingAd()->endsAt - sdk.now(), 1.0);
  advance(0.4);
  EXPECT_NEAR(sdk.showingAd()->endsAt - sdk.now(), 0.6, 1e-9);
  EXPECT_TRUE(sdk.closeShowingAd());
  EXPECT_FALSE(sdk.isFullScreenAdShowing());
  // Runs past the original end, where a reward or a second closed event would show up if the
  // viewer's choice were still pending.
  advance(1.0);
  EXPECT_EQ(events, (Events{"opening", kPaid, "closed"}));
}

TEST_F(FullScreenTest, ShowingSendsTheAppToTheBackgroundUntilClosed) {
  std::vector<bool> background;
  sdk.setBackgroundSink([&](bool inBackground) { background.push_back(inBackground); });
  loadAndShow(AdKind::Interstitial);
  interstitial->onAdOpening = [&] { events.push_back(sdk.appInBackground() ? "bg" : "fg"); };
  interstitial->onAdClosed = [&] { events.push_back(sdk.appInBackground() ? "bg" : "fg"); };
  advance(0.0);
  EXPECT_EQ(background, std::vector<bool>{true});
  advance(1.0);
  EXPECT_EQ(background, (std::vector<bool>{true, false}));
  // The app goes to the background before the opening event and returns after the closed one, so
  // both handlers see it in the background.
  EXPECT_EQ(events, (Events{"bg", kPaid, "bg"})) << "back in front after the closed event";
}

// Builds its own SDK because the fixture's configuration is fixed when it is constructed.
TEST(FullScreenPauseSwitchTest, WithoutBackgroundingOnlyThePauseSwitchPausesTheApp) {
  SimulatedAdsConfig config = quietConfig();
  config.fullScreenAdBackgroundsApp = false;
  config.loadLatencySeconds = 0.0;
  SimulatedAdsSdk sdk(config);
  std::vector<bool> background;
  sdk.setBackgroundSink([&](bool inBackground) { background.push_back(inBackground); });

  double now = 0.0;
  // Three updates load, open and finish one ad. The clock carries on across calls, and the last
  // step of 2.0 exceeds the watch time of 1.0.
  auto showOne = [&] {
    auto ad = sdk.createInterstitial("int");
    ad->load({});
    sdk.update(now += 0.1);
    ad->show();
    sdk.update(now += 0.1);
    sdk.update(now += 2.0);
  };
  showOne();
  EXPECT_TRUE(background.empty());
  sdk.setPauseAppDuringFullScreenAd(true);
  EXPECT_TRUE(sdk.pauseAppDuringFullScreenAd());
  showOne();
  EXPECT_EQ(background, (std::vector<bool>{true, false}));
}

TEST_F(FullScreenTest, ConfiguredRevenueAndRewardAreReported) {
  sdk.setRevenue(AdKind::AppOpen, {true, 1200, "EUR"});
  sdk.setRevenue(AdKind::Interstitial, {false, 0, ""});
  loadAndShow(AdKind::AppOpen);
  advance(0.0);
  EXPECT_EQ(events, (Events{"presented", "impression", "paid 1200 EUR"}));
  // Ends the app open ad; otherwise the interstitial's show would be refused.
  advance(1.0);
  loadAndShow(AdKind::Interstitial);
  advance(0.0);
  EXPECT_EQ(events, (Events{"opening"})) << "revenue switched off for interstitials";
}

}  // namespace
}  // namespace bv::ads::testing
