// The ad mediation manager: start-up, requests, identifier fallback, app-open rules,
// revenue reports and its single persistent instance.

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "services/ad_unit_ids.h"
#include "services/ads_utility.h"
#include "services/register_ads_types.h"
#include "ads_fixture.h"

namespace bv::test {
namespace {

using Ids = std::vector<std::string>;

// The start-up report triggers one round of loads for each ready adapter. Two of the three are
// ready here, so each full-screen kind is requested twice, and the second interstitial replaces
// the first.
TEST_F(AdsTest, StartUpRequestsEveryFullScreenKindOncePerReadyAdapter) {
  sdk->setAdapters({{"NetworkA", ads::AdapterState::Ready},
                    {"NetworkB", ads::AdapterState::NotReady},
                    {"NetworkC", ads::AdapterState::Ready}});
  start();

  EXPECT_TRUE(manager->is_initialized);
  EXPECT_TRUE(sdk->pauseAppDuringFullScreenAd());
  EXPECT_EQ(logged("AdmobMediationManager::Adapter: NetworkB not ready."), 1u);
  EXPECT_EQ(logged("AdmobMediationManager::Adapter: NetworkA is initialized."), 1u);
  EXPECT_EQ(logged("AdmobMediationManager::Adapter: NetworkC is initialized."), 1u);
  EXPECT_EQ(requested(ads::AdKind::Interstitial), (Ids{"inter-0", "inter-0"}));
  EXPECT_EQ(requested(ads::AdKind::RewardedInterstitial), (Ids{"rewinter-0", "rewinter-0"}));
  EXPECT_EQ(requested(ads::AdKind::AppOpen), (Ids{"open-0", "open-0"}));
  EXPECT_EQ(requested(ads::AdKind::RewardedVideo), (Ids{"video-0", "video-0"}));
  EXPECT_EQ(logged("destroy interstitial 'inter-0'"), 1u);  // the first round's object

  // Only one delayed app-open show.
  runtime.advance(3.2);
  EXPECT_EQ(logged("Displayed app open ad"), 1u);

  // A second start is ignored.
  manager->InitilaizeAds(false);
  // Had the second start been accepted, these frames would have brought further interstitial
  // requests.
  runtime.advanceFrames(3);
  EXPECT_EQ(requested(ads::AdKind::Interstitial).size(), 2u);
}

// The network is back before the first ad is asked for, so what blocks the requests is the check
// made at start. Showing, returning from the background and waiting past the app-open delay must
// all leave the request list empty.
TEST_F(AdsTest, WithoutNetworkAtStartNothingFullScreenIsEverRequested) {
  services.device().setReachability(device::NetworkReachability::NotReachable);
  start();
  services.device().setReachability(device::NetworkReachability::ReachableViaLocalAreaNetwork);

  AdsUtility::showAd(runtime, false);
  ListenerSpy& screen = spy();
  EXPECT_FALSE(AdsUtility::showRewardedVideo(runtime, &screen));
  EXPECT_TRUE(manager->NoRewardedCanves->activeSelf());
  runtime.setApplicationPaused(true);
  runtime.setApplicationPaused(false);
  runtime.advance(5.0);

  EXPECT_FALSE(manager->is_initialized);
  EXPECT_TRUE(sdk->requests().empty());
  // Banners are not gated.
  AdsUtility::showBanner(runtime);
  EXPECT_EQ(requested(ads::AdKind::Banner), (Ids{"banner-0"}));
}

// Runs the same session once per consent value, each in its own runtime, because a manager accepts
// only one start. Every request is inspected, including fallbacks, reloads and the three banner
// types.
TEST_F(AdsTest, RefusedConsentMarksEveryRequestNonPersonalised) {
  for (const bool consent : {false, true}) {
    SCOPED_TRACE(consent ? "consent given" : "consent refused");
    Runtime local;
    auto& localServices = local.service<GameServices>();
    ads::SimulatedAdsConfig config;
    config.initDelaySeconds = 0.0;
    config.loadLatencySeconds = 0.0;
    // inter-0 never fills, so inter-1 is requested from the failure path, which has to carry the
    // consent mark too.
    config.fillFor(ads::AdKind::Interstitial).byId["inter-0"] = false;  // exercise fallback
    auto& localSdk = localServices.useSimulatedAds(config);
    auto* m = local.createObject("Ads").addComponent<AdmobMediationManager>();
    m->BannerID = {"banner-0"};
    m->BigBannerID = {"big-0"};
    m->InterestitialID = {"inter-0", "inter-1"};
    m->RewardedID = {"video-0"};
    m->RewardedInterstatialID = {"rewinter-0"};
    m->AppOpenID = {"open-0"};
    m->AdaptiveBannerIds = {"adaptive-0"};

    m->InitilaizeAds(consent);
    local.advance(4.0);  // includes the app-open show and its reload
    AdsUtility::showBanner(local);
    m->ShowAdaptiveBanner(0);
    AdsUtility::showBigBanner(local, BigBannerPosition::Left, false);
    AdsUtility::showAd(local, false);
    local.advance(2.0);

    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(localSdk.requests().size(), 10u);
    for (const auto& r : localSdk.requests()) {
      SCOPED_TRACE(r.adUnitId);
      if (consent) {
        EXPECT_TRUE(r.request.extras.empty());
      } else {
        // Compares the whole map, so an additional extra would fail as well.
        EXPECT_EQ(r.request.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
      }
    }
  }
}

// One ad kind with the prefix of its identifiers, which must match the lists set up in the test.
struct FallbackCase {
  const char* name;
  ads::AdKind kind;
  std::string prefix;
};

class FallbackTest : public AdsTest, public ::testing::WithParamInterface<FallbackCase> {};

// First the loads for 0 and 1 fail and 2 succeeds, giving three requests. Then 2 fails as well,
// and a new trigger walks 0, 1, 2 again rather than resuming at the identifier that last worked.
TEST_P(FallbackTest, FailedLoadsWalkTheListOnceThenStartAgainAtTheFirst) {
  const FallbackCase& c = GetParam();
  const std::string p = c.prefix;
  manager->BannerID = {"banner-0", "banner-1", "banner-2"};
  manager->InterestitialID = {"inter-0", "inter-1", "inter-2"};
  manager->RewardedID = {"video-0", "video-1", "video-2"};
  manager->RewardedInterstatialID = {"rewinter-0", "rewinter-1", "rewinter-2"};
  manager->AppOpenID = {"open-0", "open-1", "open-2"};
  // Set before start, since the full-screen kinds make their first requests during it.
  sdk->setFill(c.kind, p + "0", false);
  sdk->setFill(c.kind, p + "1", false);
  start();
  // Start-up requests no banner, so this kind needs its own trigger.
  if (c.kind == ads::AdKind::Banner) AdsUtility::showBanner(runtime);
  runtime.advanceFrames(6);
  EXPECT_EQ(requested(c.kind), (Ids{p + "0", p + "1", p + "2"}));

  // All three failing: three requests, then nothing until the next trigger.
  sdk->setFill(c.kind, p + "2", false);
  // Each call begins at index 0. It requests again even though the ad from the third identifier
  // has already loaded.
  switch (c.kind) {
    case ads::AdKind::Banner: AdsUtility::showBanner(runtime); break;
    case ads::AdKind::Interstitial: manager->LoadInterestitialRequest(0); break;
    case ads::AdKind::RewardedVideo: manager->LoadRewardedRequest(0); break;
    case ads::AdKind::RewardedInterstitial: manager->LoadInterstatialRewardedRequest(0); break;
    case ads::AdKind::AppOpen: manager->LoadAppOpenAd(0); break;
  }
  // More frames than three failures need, so a walk that wrapped round to the first identifier
  // would add a seventh request.
  runtime.advanceFrames(10);
  EXPECT_EQ(requested(c.kind), (Ids{p + "0", p + "1", p + "2", p + "0", p + "1", p + "2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FallbackTest,
    ::testing::Values(FallbackCase{"Banner", ads::AdKind::Banner, "banner-"},
                      FallbackCase{"Interstitial", ads::AdKind::Interstitial, "inter-"},
                      FallbackCase{"RewardedVideo", ads::AdKind::RewardedVideo, "video-"},
                      FallbackCase{"RewardedInterstitial", ads::AdKind::RewardedInterstitial,
                                   "rewinter-"},
                      FallbackCase{"AppOpen", ads::AdKind::AppOpen, "open-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first identifier has no fill, so the banner on screen must come from the second and still be
// of the adaptive type, not a fixed size.
TEST_F(AdsTest, AdaptiveBannerFallsBackAndSpansTheWidth) {
  manager->AdaptiveBannerIds = {"adaptive-0", "adaptive-1"};
  sdk->setFill(ads::AdKind::Banner, "adaptive-0", false);
  manager->ShowAdaptiveBanner(0);
  runtime.advanceFrames(4);
  const auto shown = banners("adaptive-");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].adUnitId, "adaptive-1");
  EXPECT_EQ(shown[0].sizeType, ads::AdSize::Type::AnchoredAdaptive);
  EXPECT_TRUE(shown[0].visible);
  manager->HideAdaptiveBanner();
  EXPECT_TRUE(banners("adaptive-").empty());
  EXPECT_FALSE(manager->TopBannerScreen->activeSelf());
}

// The delay counts scaled time. Four seconds at scale 0 add nothing; after that 2.8 seconds are
// still short of three, and 0.3 more pass it.
TEST_F(AdsTest, AppOpenAdShowsThreeSecondsAfterStartInGameTime) {
  start();
  runtime.time().setTimeScale(0.0f);
  runtime.advance(4.0);  // frozen game time: not yet
  EXPECT_FALSE(sdk->isFullScreenAdShowing());
  runtime.time().setTimeScale(1.0f);
  runtime.advance(2.8);
  EXPECT_FALSE(sdk->isFullScreenAdShowing());
  runtime.advance(0.3);
  ASSERT_TRUE(sdk->isFullScreenAdShowing());
  EXPECT_EQ(sdk->showingAd()->kind, ads::AdKind::AppOpen);
  EXPECT_TRUE(manager->LoadingScreen->activeSelf());
  EXPECT_TRUE(manager->isAppOpenShowingAd);
  EXPECT_EQ(logged("AdmobMediationManager::Displayed app open ad"), 1u);
  EXPECT_EQ(logged("Recorded ad impression"), 1u);

  runtime.advance(1.2);  // watched and dismissed
  EXPECT_FALSE(sdk->isFullScreenAdShowing());
  EXPECT_FALSE(manager->LoadingScreen->activeSelf());
  EXPECT_FALSE(manager->isAppOpenShowingAd);
  EXPECT_EQ(logged("Closed app open ad"), 1u);
  // Closing the app-open ad requests the top banner without a call from the test.
  EXPECT_EQ(banners("banner-").size(), 1u);
  EXPECT_TRUE(manager->IsAppOpenAdAvailable());  // the reload, waiting for the next return
}

// With a five-second load, nothing is ready when the three-second attempt comes. That attempt
// requests another ad and shows the top banner instead, and the ad that arrives later must not pop
// up by itself.
TEST_F(AdsTest, AppOpenThatLoadsAfterTheFirstAttemptWaitsForTheNextReturn) {
  sdk->setLoadLatency(5.0);
  start();
  runtime.advance(3.2);
  EXPECT_EQ(requested(ads::AdKind::AppOpen).size(), 2u);  // the attempt asks for another
  EXPECT_EQ(banners("banner-").size(), 1u);
  runtime.advance(5.0);
  EXPECT_TRUE(manager->IsAppOpenAdAvailable());
  EXPECT_FALSE(sdk->isFullScreenAdShowing());

  // Pausing and resuming stands for the player leaving the game and coming back, which is the next
  // occasion to show the ad.
  runtime.setApplicationPaused(true);
  runtime.setApplicationPaused(false);
  runtime.advanceFrames(2);
  ASSERT_TRUE(sdk->isFullScreenAdShowing());
  EXPECT_EQ(sdk->showingAd()->kind, ads::AdKind::AppOpen);
}

// Showing an interstitial sets isAD_Call. The resume that follows it clears the flag instead of
// showing the waiting app-open ad, so only the next real return shows one.
TEST_F(AdsTest, ReturnFromTheGamesOwnAdSkipsTheAppOpenAdOnce) {
  sdk->setDefaultFill(ads::AdKind::AppOpen, false);  // keep the start-up show out of the way
  start();
  // Lets the start-up attempt pass with nothing to show; filling is switched on only afterwards,
  // and the ad is loaded by hand.
  runtime.advance(3.5);
  sdk->setDefaultFill(ads::AdKind::AppOpen, true);
  manager->LoadAppOpenAd(0);
  runtime.advanceFrames(2);
  ASSERT_TRUE(manager->IsAppOpenAdAvailable());

  // The interstitial sends the game to the background and back.
  AdsUtility::showAd(runtime, false);
  EXPECT_TRUE(manager->isAD_Call);
  runtime.advance(1.5);
  EXPECT_FALSE(sdk->isFullScreenAdShowing());
  EXPECT_FALSE(manager->isAD_Call);
  EXPECT_EQ(logged("Displayed app open ad"), 0u);

  runtime.setApplicationPaused(true);
  runtime.setApplicationPaused(false);
  runtime.advanceFrames(2);
  EXPECT_EQ(logged("Displayed app open ad"), 1u);
}

TEST_F(AdsTest, TopBannerThatLoadsUnderAnAppOpenAdIsDestroyed) {
  // A long watch time keeps the app-open ad on screen while the banner loads.
  sdk->setWatchSeconds(5.0);
  start();
  runtime.advance(3.2);
  ASSERT_TRUE(manager->isAppOpenShowingAd);

  AdsUtility::showBanner(runtime);
  // The banner is live from its request on. The decision to destroy it falls when its load
  // arrives, two frames later at most.
  EXPECT_EQ(banners("banner-").size(), 1u);
  runtime.advanceFrames(2);
  EXPECT_TRUE(banners("banner-").empty());
  EXPECT_FALSE(manager->TopBannerScreen->activeSelf());
}

TEST_F(AdsTest, AppOpenThatFailsToPresentBringsTheBannerBack) {
  start();
  // The attempt comes three seconds after start, so the outcome is queued in time for it.
  sdk->viewer().queue(ads::ViewerOutcome::Fail);
  runtime.advance(3.2);
  EXPECT_EQ(logged("AdmobMediationManager::Failed to present the ad (reason: The ad failed to "
                   "show.)"),
            1u);
  EXPECT_FALSE(manager->LoadingScreen->activeSelf());
  EXPECT_EQ(banners("banner-").size(), 1u);
  // The failed ad is not kept: a second request fetches its replacement.
  EXPECT_EQ(requested(ads::AdKind::AppOpen).size(), 2u);
}

// The event name is built from ad kind, value and currency, so each kind gets its own figures. The
// banner keeps the simulator's own 1000 USD, as no revenue is set for it here.
TEST_F(AdsTest, PaidReportsBecomeAnalyticsEvents) {
  sdk->setRevenue(ads::AdKind::AppOpen, {true, 1200, "USD"});
  sdk->setRevenue(ads::AdKind::Interstitial, {true, 35, "EUR"});
  start();
  runtime.advance(5.0);  // the app-open ad, then the banner it brings back
  AdsUtility::showAd(runtime, false);
  runtime.advanceFrames(3);

  const auto events = analytics->events();
  auto has = [&](const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
  };
  EXPECT_TRUE(has("AppOpen_value_1200_Curruncycode_USD"));
  EXPECT_TRUE(has("BannerAd_value_1000_Curruncycode_USD"));
  EXPECT_TRUE(has("InterstaialAd_value_35_Curruncycode_EUR"));
  EXPECT_EQ(logged("AdmobMediationManager::Received paid event. (currency: USD, value: 1200"), 1u);
}

TEST_F(AdsTest, TestModeUsesThePublicTestUnits) {
  // Has to be set before start, because the first requests go out during it.
  manager->IsTestAds = true;
  start();
  AdsUtility::showBanner(runtime);
  manager->ShowAdaptiveBanner(0);
  EXPECT_TRUE(manager->TestAdsWarrning->activeSelf());
  EXPECT_EQ(requested(ads::AdKind::Interstitial),
            (Ids{"ca-app-pub-3940256099942544/1033173712"}));
  EXPECT_EQ(requested(ads::AdKind::RewardedInterstitial),
            (Ids{"ca-app-pub-3940256099942544/5354046379"}));
  EXPECT_EQ(requested(ads::AdKind::AppOpen), (Ids{"ca-app-pub-3940256099942544/3419835294"}));
  EXPECT_EQ(requested(ads::AdKind::RewardedVideo),
            (Ids{"ca-app-pub-3940256099942544/5224354917"}));
  // The adaptive banner keeps its configured identifier in test mode, whereas the top and big
  // banners share one test unit.
  EXPECT_EQ(requested(ads::AdKind::Banner),
            (Ids{"ca-app-pub-3940256099942544/6300978111", "adaptive-0"}));
  EXPECT_EQ(manager->BigBannerID, (Ids{"ca-app-pub-3940256099942544/6300978111"}));
}

TEST_F(AdsTest, FirstManagerPersistsAndLaterOnesRemoveThemselves) {
  EXPECT_EQ(AdmobMediationManager::Instance(runtime), manager);
  EXPECT_EQ(manager->gameObject().scene(), &runtime.persistentScene());

  GameObject& second = runtime.createObject("AdsManagerAgain");
  second.addComponent<AdmobMediationManager>();
  // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
  // the duplicate goes.
  const Ref<GameObject> duplicate(&second);
  runtime.advanceFrames(1);
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(AdmobMediationManager::Instance(runtime), manager);
}

// The manager goes while its interstitial is still showing, and two seconds are enough for that ad
// to close. The close must then cause no log line, no reload beyond the start-up request and no
// error.
TEST_F(AdsTest, DestroyedManagerHearsNothingMore) {
  start();
  AdsUtility::showAd(runtime, false);
  runtime.destroy(&manager->gameObject());
  runtime.advance(2.0);
  EXPECT_EQ(logged("Interstitial Ad Closed"), 0u);
  EXPECT_EQ(requested(ads::AdKind::Interstitial).size(), 1u);
  EXPECT_EQ(AdmobMediationManager::Instance(runtime), nullptr);
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

TEST(AdUnitIdsTest, DeploymentFillsTheListsTheSceneLeavesEmpty) {
  registerAdsTypes();
  Runtime runtime;
  // The identifiers must be in the service before the scene loads, as the manager takes them up
  // while it is being created. A list given in the scene wins over the deployment's, and one that
  // neither gives stays empty.
  runtime.service<AdUnitIds>() = AdUnitIds::fromJson(nlohmann::json::parse(
      R"({"interstitial": ["dep-inter-0", "dep-inter-1"], "appOpen": ["dep-open"]})"));
  ASSERT_TRUE(runtime.loadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Ads",
      "components": [{"type": "AdmobMediationManager", "AppOpenID": ["scene-open"]}]}]})"),
                                    "ads.json"));
  AdmobMediationManager* m = AdmobMediationManager::Instance(runtime);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->InterestitialID, (Ids{"dep-inter-0", "dep-inter-1"}));
  EXPECT_EQ(m->AppOpenID, (Ids{"scene-open"}));
  EXPECT_TRUE(m->RewardedID.empty());

  // The shipped deployment file reads.
  if (const char* source = std::getenv("BV_SOURCE_DIR")) {
    std::ifstream file(std::string(source) + "/data/config/deployment.json");
    const auto deployment = nlohmann::json::parse(file);
    EXPECT_FALSE(AdUnitIds::fromJson(deployment.at("adUnits")).interstitial.empty());
  }

  // A plain string where a list belongs is rejected, and so is the key "banners", even with an
  // empty list.
  EXPECT_THROW((void)AdUnitIds::fromJson(nlohmann::json::parse(R"({"rewarded": "one"})")),
               std::invalid_argument);
  EXPECT_THROW((void)AdUnitIds::fromJson(nlohmann::json::parse(R"({"banners": []})")),
               std::invalid_argument);
}

}  // namespace
}  // namespace bv::test
