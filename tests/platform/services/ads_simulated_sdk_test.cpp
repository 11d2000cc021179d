/*
 * Exercises the simulated ads SDK: initialisation, load timing, fill rules, request logging, ad
 * lifetime, banners and consent signals. Most tests start a request, let handlers append strings
 * to a list, and move simulated time forward with advance(), because results are delivered during
 * an update and not inside the call that asked for them. Fill settings decide success or failure
 * by ad kind and identifier. Dropping an ad or cancelling its handle before the update must keep
 * its callbacks from running. The consent tests need no clock: they build their own SDK from a
 * config and read back what each network recorded.
 */
#include <gtest/gtest.h>

#include "ads_test_fixture.h"

namespace bv::ads::testing {
namespace {

class AdsSdkTest : public AdsFixture {};

TEST_F(AdsSdkTest, InitialisationReportsAdaptersInOrderAfterTheDelay) {
  // Neither alphabetical nor grouped by state, so sorting of either sort would show up in the
  // reported order.
  sdk.setAdapters({{"Zeta", AdapterState::Ready},
                   {"Alpha", AdapterState::NotReady},
                   {"Mid", AdapterState::Ready}});
  std::vector<AdapterStatus> reported;
  int reports = 0;
  sdk.initialize([&](const InitializationStatus& status) {
    ++reports;
    reported = status.adapters;
  });
  EXPECT_EQ(reports, 0) << "never reported from inside the call";

  // Together the two steps bracket the delay: nothing at 0.2 seconds, the report by 0.25.
  advance(0.2);
  EXPECT_EQ(reports, 0);
  advance(0.05);
  ASSERT_EQ(reports, 1);
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0].name, "Zeta");
  EXPECT_EQ(reported[1].name, "Alpha");
  EXPECT_EQ(reported[1].state, AdapterState::NotReady);
  EXPECT_EQ(reported[2].name, "Mid");
  EXPECT_EQ(reported[2].state, AdapterState::Ready);

  advance(5.0);
  EXPECT_EQ(reports, 1) << "reported once";
  EXPECT_TRUE(logged("Ads SDK: initialize"));
}

TEST_F(AdsSdkTest, CancelledInitialisationNeverReports) {
  bool reported = false;
  // The returned handle stands for the outstanding report. It is pending until delivery, and
  // cancelling it before the delay has passed drops the callback.
  PendingCallback pending = sdk.initialize([&](const InitializationStatus&) { reported = true; });
  EXPECT_TRUE(pending.pending());
  pending.cancel();
  advance(1.0);
  EXPECT_FALSE(reported);
}

TEST_F(AdsSdkTest, LoadResultArrivesAfterTheLatencyAndNeverInsideTheCall) {
  sdk.setLoadLatency(0.5);
  auto ad = sdk.createInterstitial("int-1");
  ad->onAdLoaded = spy("loaded");
  ad->load({});
  EXPECT_FALSE(ad->isLoaded());

  // The result is due when the latency is reached, not one step later: nothing at 0.49, loaded at
  // 0.49 + 0.01 = 0.5.
  advance(0.49);
  EXPECT_TRUE(events.empty());
  advance(0.01);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());

  sdk.setLoadLatency(0.0);
  auto second = sdk.createRewardedVideo("rv-1");
  second->onAdLoaded = spy("loaded now");
  second->load({});
  EXPECT_FALSE(second->isLoaded()) << "even with no latency the result waits for update()";
  // Runs an update without moving the clock, which is enough when the latency is zero.
  advance(0.0);
  EXPECT_TRUE(second->isLoaded());
}

// A handler that reloads at once when the load fails must not spin inside one update.
TEST_F(AdsSdkTest, ImmediateReloadFromAHandlerWaitsForTheNextUpdate) {
  // With no latency the reload is due at the very instant it is made. The update has to leave
  // requests made during it for the next one, so the count goes up by one per advance.
  sdk.setLoadLatency(0.0);
  sdk.setDefaultFill(AdKind::Interstitial, false);
  auto ad = sdk.createInterstitial("int-1");
  int failures = 0;
  ad->onAdFailedToLoad = [&](const AdError&) {
    ++failures;
    ad->load({});
  };
  ad->load({});
  advance(0.0);
  EXPECT_EQ(failures, 1);
  advance(0.0);
  EXPECT_EQ(failures, 2);
  // The second failure has queued yet another load, and the handler refers to locals of this test,
  // so it is detached before they go out of scope.
  ad->detachHandlers();
}

class AdsFillByKindTest : public AdsFixture, public ::testing::WithParamInterface<AdKind> {};

// Identifier fallback as the mediation code does it: on failure try the next identifier.
TEST_P(AdsFillByKindTest, FirstTwoIdentifiersFailTheThirdFills) {
  const AdKind kind = GetParam();
  const std::vector<std::string> ids{"id-a", "id-b", "id-c"};
  sdk.setFill(kind, "id-a", false);
  sdk.setFill(kind, "id-b", false);
  std::vector<std::string> outcomes;
  // A std::function, so that the lambda can call itself by name. The index is captured by value
  // because the result arrives after request() has returned.
  std::function<void(std::size_t)> request = [&](std::size_t index) {
    loadAny(kind, ids[index], [&, index](bool ok) {
      outcomes.push_back(ids[index] + (ok ? " ok" : " failed"));
      if (!ok && index + 1 < ids.size()) request(index + 1);
    });
  };
  request(0);
  // Each fallback starts inside the handler of the previous failure, so its result needs a further
  // update. Three identifiers take three rounds, and the fourth shows that nothing follows.
  for (int i = 0; i < 4; ++i) advance(0.5);

  EXPECT_EQ(outcomes, (std::vector<std::string>{"id-a failed", "id-b failed", "id-c ok"}));
  // Exactly three requests: the success stops the chain.
  ASSERT_EQ(sdk.requests().size(), 3u);
  EXPECT_EQ(sdk.requests()[2].adUnitId, "id-c");
  EXPECT_EQ(sdk.requests()[2].kind, kind);
}

TEST_P(AdsFillByKindTest, FailAllAndDefaultFillApplyPerKind) {
  const AdKind kind = GetParam();
  // Both kinds use the identifier "listed", which shows that the rules of one kind do not spill
  // over to another.
  const AdKind other = kind == AdKind::Interstitial ? AdKind::Banner : AdKind::Interstitial;
  sdk.setFill(kind, "listed", true);
  // Traces the order of the rules. failAll beats the identifier's own fill of true. Once it is
  // off, that identifier fills even though the default is now false, and "unlisted", having no
  // rule of its own, takes the default.
  sdk.setFailAll(kind, true);
  std::vector<std::string> outcomes;
  auto note = [&](const std::string& what) {
    // The text is copied into the callback, which runs long after note() has returned.
    return [&outcomes, what](bool ok) { outcomes.push_back(what + (ok ? " ok" : " failed")); };
  };
  loadAny(kind, "listed", note("listed"));
  loadAny(other, "listed", note("other kind"));
  // Settles the first two loads before the rules change, so each result belongs to one known set
  // of rules.
  advance(0.5);
  sdk.setFailAll(kind, false);
  sdk.setDefaultFill(kind, false);
  loadAny(kind, "listed", note("listed again"));
  loadAny(kind, "unlisted", note("unlisted"));
  advance(0.5);

  EXPECT_EQ(outcomes, (std::vector<std::string>{"listed failed", "other kind ok",
                                                "listed again ok", "unlisted failed"}));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, AdsFillByKindTest,
                         ::testing::Values(AdKind::Banner, AdKind::Interstitial,
                                           AdKind::RewardedVideo, AdKind::RewardedInterstitial,
                                           AdKind::AppOpen),
                         [](const auto& info) { return std::string(configKey(info.param)); });

TEST_F(AdsSdkTest, EveryRequestIsLoggedWithItsKindIdentifierAndExtras) {
  AdRequest npa;
  npa.addExtra("npa", "1");
  // The ad is a temporary, gone at the end of the statement. The request is logged and recorded
  // during the call itself, so no update is needed.
  sdk.createInterstitial("int-1")->load(npa);
  sdk.createRewardedVideo("rv-1")->load({});
  sdk.loadRewardedInterstitial("ri-1", npa, {});
  sdk.loadAppOpen("ao-1", ScreenOrientation::LandscapeLeft, npa, {});
  sdk.createBanner("ban-1", AdSize::smartBanner(), AdPosition::top())->load(npa);

  EXPECT_TRUE(logged("Ads SDK: load interstitial 'int-1' extras {npa=1}"));
  EXPECT_TRUE(logged("Ads SDK: load rewarded video 'rv-1' extras {}"));
  EXPECT_TRUE(logged("Ads SDK: load rewarded interstitial 'ri-1' extras {npa=1}"));
  EXPECT_TRUE(logged("Ads SDK: load app-open 'ao-1' orientation LandscapeLeft extras {npa=1}"));
  EXPECT_TRUE(logged("Ads SDK: load banner 'ban-1' extras {npa=1}"));

  ASSERT_EQ(sdk.requests().size(), 5u);
  // Records stand in call order: 0 is the interstitial, 1 the rewarded video without extras, 3 the
  // app-open ad.
  EXPECT_EQ(sdk.requests()[0].request.extras.at("npa"), "1");
  EXPECT_TRUE(sdk.requests()[1].request.extras.empty());
  EXPECT_EQ(sdk.requests()[3].orientation, ScreenOrientation::LandscapeLeft);
}

TEST_F(AdsSdkTest, ExtrasAreListedInKeyOrder) {
  AdRequest request;
  // Added in reverse key order, so the output cannot match by insertion order alone.
  request.addExtra("zone", "b").addExtra("npa", "1");
  EXPECT_EQ(formatExtras(request), "{npa=1, zone=b}");
}

// --- lifetime ---

TEST_F(AdsSdkTest, DestroyedOrReleasedAdsNeverCallBack) {
  // Four ways to give up a pending load follow: destroying the ad, releasing the last reference to
  // it, destroying a banner, and cancelling the handle of a callback load.
  auto destroyed = sdk.createInterstitial("int-1");
  destroyed->onAdLoaded = spy("destroyed loaded");
  destroyed->load({});
  destroyed->destroy();
  destroyed->load({});  // ignored after destroy

  auto released = sdk.createRewardedVideo("rv-1");
  released->onAdLoaded = spy("released loaded");
  released->load({});
  released.reset();

  auto banner = sdk.createBanner("ban-1", AdSize::smartBanner(), AdPosition::top());
  banner->onAdLoaded = spy("banner loaded");
  banner->load({});
  banner->destroy();

  PendingCallback cancelled = sdk.loadAppOpen(
      "ao-1", ScreenOrientation::LandscapeLeft, {},
      [this](std::shared_ptr<AppOpenAd>, const AdError*) { events.push_back("app-open"); });
  cancelled.cancel();

  // Runs past the load latency, so a callback that survived would have been recorded by now.
  advance(2.0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(destroyed->isLoaded());
  EXPECT_TRUE(sdk.banners().empty());
}

TEST_F(AdsSdkTest, DestroyingTheAdOnScreenEndsTheShowingSilently) {
  auto ad = sdk.createInterstitial("int-1");
  ad->onAdClosed = spy("closed");
  ad->load({});
  advance(0.5);
  ad->show();
  // Long enough to open the ad and too short for the viewing to end, so it is still on screen when
  // destroyed.
  advance(0.1);
  ASSERT_TRUE(sdk.isFullScreenAdShowing());
  ASSERT_TRUE(sdk.appInBackground());

  ad->destroy();
  // The showing ends inside destroy(). The return to the foreground is checked only after the next
  // update.
  EXPECT_FALSE(sdk.isFullScreenAdShowing());
  advance(2.0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sdk.appInBackground());
}

TEST_F(AdsSdkTest, AdsOutlivingTheSdkDoNothing) {
  std::shared_ptr<InterstitialAd> ad;
  {
    // The inner scope ends the SDK with a load still pending, while the test keeps the ad. Later
    // calls on it must be ignored.
    SimulatedAdsSdk shortLived;
    ad = shortLived.createInterstitial("int-1");
    ad->load({});
  }
  ad->load({});
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
}

// --- banners ---

TEST_F(AdsSdkTest, BannerGeometryFollowsSizeAndPosition) {
  sdk.setScreenSizeDp(640, 360);
  auto smart = sdk.createBanner("top", AdSize::smartBanner(), AdPosition::top());
  auto adaptive = sdk.createBanner("adaptive", AdSize::anchoredAdaptive(AdSize::kFullWidth),
                                   AdPosition::top());
  auto custom = sdk.createBanner("big", AdSize::custom(182, 150), AdPosition::custom(437, 80));
  auto narrow = sdk.createBanner("narrow", AdSize::custom(320, 50), AdPosition::top());

  // No load has been made: size and position are known from creation, and the entries stand in
  // creation order.
  const auto states = sdk.banners();
  ASSERT_EQ(states.size(), 4u);
  auto geometry = [](const BannerState& s) {
    return std::vector<int>{s.width, s.height, s.x, s.y};
  };
  EXPECT_EQ(geometry(states[0]), (std::vector<int>{640, 32, 0, 0}));
  EXPECT_EQ(geometry(states[1]), (std::vector<int>{640, 54, 0, 0}));
  EXPECT_EQ(geometry(states[2]), (std::vector<int>{182, 150, 437, 80}));
  // Centred means half of the space left over: (640 - 320) / 2 = 160. A custom position is used as
  // given.
  EXPECT_EQ(geometry(states[3]), (std::vector<int>{320, 50, 160, 0})) << "top is centred";
  EXPECT_EQ(states[2].adUnitId, "big");
  EXPECT_EQ(states[2].sizeType, AdSize::Type::Custom);
}

TEST_F(AdsSdkTest, BannerIsVisibleOnceLoadedAndFollowsHideAndShow) {
  auto banner = sdk.createBanner("big", AdSize::custom(182, 150), AdPosition::custom(6, 120));
  banner->onAdLoaded = spy("loaded");
  banner->onPaidEvent = paidSpy();
  banner->load({});
  // The banner is listed from creation but stays invisible until its load succeeds.
  EXPECT_FALSE(sdk.banners().at(0).visible);

  advance(0.5);
  // A banner needs no show() call to appear, and its paid event follows the loaded event in the
  // same update.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid 1000 USD"}));
  EXPECT_TRUE(sdk.banners().at(0).visible);
  banner->hide();
  EXPECT_FALSE(sdk.banners().at(0).visible);
  banner->show();
  EXPECT_TRUE(sdk.banners().at(0).visible);

  // A failed refresh keeps the ad on screen.
  sdk.setFill(AdKind::Banner, "big", false);
  banner->onAdFailedToLoad = errorSpy("failed");
  banner->load({});
  advance(0.5);
  EXPECT_EQ(events.back(), "failed: No fill.");
  EXPECT_TRUE(sdk.banners().at(0).visible);
}

TEST_F(AdsSdkTest, BannerDestroyedByItsLoadedHandlerGetsNoPaidEvent) {
  auto banner = sdk.createBanner("top", AdSize::smartBanner(), AdPosition::top());
  // The paid event normally comes right after this handler, so the SDK has to notice in between
  // that the banner is gone.
  banner->onAdLoaded = [&] {
    events.push_back("loaded");
    banner->destroy();
  };
  banner->onPaidEvent = paidSpy();
  banner->load({});
  advance(0.5);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(sdk.banners().empty());
}

TEST_F(AdsSdkTest, BannerOfInvalidCustomSizeFailsToLoad) {
  auto banner = sdk.createBanner("bad", AdSize::custom(0, 50), AdPosition::custom(0, 0));
  banner->onAdFailedToLoad = errorSpy("failed");
  banner->load({});
  advance(0.5);
  // The message differs from the "No fill." text, so the size caused the failure. The banner
  // remains listed, which is why at(0) still works.
  EXPECT_EQ(events, std::vector<std::string>{"failed: Invalid ad size."});
  EXPECT_FALSE(sdk.banners().at(0).visible);
}

// --- consent ---

TEST(AdsConsentTest, EachNetworkRecordsTheSignalsItReceived) {
  SimulatedAdsConfig config;
  config.networks = {"NetA", "NetB"};
  // Declared before the SDK, whose log sink refers to it, so it outlives the SDK.
  std::vector<std::string> log;
  SimulatedAdsSdk sdk(config, [&](const std::string& line) { log.push_back(line); });

  MediationNetwork* a = sdk.network("NetA");
  MediationNetwork* b = sdk.network("NetB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(sdk.network("Absent"), nullptr);

  // The networks receive different signals, so one that leaked to the other would be visible in
  // its record.
  a->setConsentStatus(ConsentStatus::Denied, "1.0.0");
  a->setMetaData("do_not_sell", "true");
  a->setConsent(false);
  b->setHasUserConsent(false);
  b->setDoNotSell(true);
  b->setConsentMetaData("gdpr.consent", false);
  b->setConsentMetaData("privacy.consent", false);
  b->initialize();

  const NetworkRecord& ra = *sdk.networkRecord("NetA");
  EXPECT_EQ(ra.consentStatus, ConsentStatus::Denied);
  EXPECT_EQ(ra.consentMessageVersion, "1.0.0");
  EXPECT_EQ(ra.metaData.at("do_not_sell"), "true");
  EXPECT_EQ(ra.consent, false);
  EXPECT_FALSE(ra.hasUserConsent.has_value()) << "signals go only to the network called";

  const NetworkRecord& rb = *sdk.networkRecord("NetB");
  // An empty optional does not equal false, so this passes only if the signal was really received.
  EXPECT_EQ(rb.hasUserConsent, false);
  EXPECT_EQ(rb.doNotSell, true);
  EXPECT_EQ(rb.consentMetaData.at("gdpr.consent"), false);
  EXPECT_EQ(rb.consentMetaData.at("privacy.consent"), false);
  EXPECT_TRUE(rb.initialized);
  // Calls are kept in order; the first one made on this network was setHasUserConsent(false).
  EXPECT_EQ(rb.calls.front(), "has-user-consent false");

  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Ads SDK: network 'NetA' consent-status Denied version 1.0.0"),
            log.end());
}

TEST(AdsConsentTest, NetworksDefaultToTheAdapterNames) {
  SimulatedAdsConfig config;
  // Only adapters are named, and each still gets a network. Being NotReady does not keep the
  // second one out.
  config.adapters = {{"First", AdapterState::Ready}, {"Second", AdapterState::NotReady}};
  SimulatedAdsSdk sdk(config);
  EXPECT_NE(sdk.network("First"), nullptr);
  EXPECT_NE(sdk.network("Second"), nullptr);
}

}  // namespace
}  // namespace bv::ads::testing
