/*
 * Loads and shows Google AdMob ads from one persistent component. Identifier lists are filled in
 * awake, InitilaizeAds then starts the SDK, and a ready adapter on a reachable device sets
 * is_initialized, without which the full-screen show calls show nothing. Each ad kind remembers
 * the index it last tried: a failed load moves on to the next identifier until the list ends, and
 * a fresh request starts again at 0. SDK callbacks come back through handler, and both rewarded
 * kinds report to one shared stored listener. isAD_Call keeps the resume after such an ad from
 * opening an app-open ad as well.
 */
#include "services/admob_mediation_manager.h"

#include "platform/core/persistent_instance.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_scaler.h"
#include "services/ad_unit_ids.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"
#include "services/rewarded_video_listenrer.h"
#include "services/screen_dp.h"

namespace bv {

namespace {

constexpr const char* kNullListener =
    "Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.";

// Public test units of the ads SDK: always fill, never pay.
constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/3419835294";

// Another try of the kind is due when the failed identifier was not the list's last.
bool hasNext(int index, const std::vector<std::string>& list) {
  // The size is cast to int before the subtraction, so an empty list gives -1 and the answer is
  // false; an unsigned size would wrap round to a huge number. With three identifiers, index 1
  // gives 1 < 2 and another try, while index 2 gives 2 < 2 and the end.
  return index < static_cast<int>(list.size()) - 1;
}

}  // namespace

// ---------------------------------------------------------------- instance and life

AdmobMediationManager* AdmobMediationManager::Instance(Runtime& runtime) {
  return persistentInstance<AdmobMediationManager>(runtime);
}

void AdmobMediationManager::Log(Runtime& runtime, std::string_view msg) {
  runtime.log().info("AdmobMediationManager::" + std::string(msg));
}

// An instance that cannot claim the persistent slot destroys its own game object and returns
// before taking any identifiers, so only the claiming instance goes on to be set up.
void AdmobMediationManager::awake() {
  if (!claimPersistentInstance(*this)) {
    runtime().destroy(&gameObject());
    return;
  }
  adoptDeploymentIdentifiers();
}

// Clearing is_initialized makes the guarded load and show calls return early from here on. The
// full-screen ads held at this moment also lose their handlers, so their later reports do not
// reach a manager that is going away.
void AdmobMediationManager::onDestroy() {
  is_initialized = false;
  if (interstitial) interstitial->detachHandlers();
  if (rewardBasedVideo) rewardBasedVideo->detachHandlers();
  if (rewardedInterstitialAd) rewardedInterstitialAd->detachHandlers();
  if (appOpen) appOpen->detachHandlers();
}

// Only the return to the foreground matters, and only after start-up has succeeded. The isAD_Call
// mark is used up by one resume: after an interstitial the first resume clears it and shows
// nothing, and the next one may open an app-open ad.
void AdmobMediationManager::onApplicationPause(bool paused) {
  if (paused || !is_initialized) return;
  if (isAD_Call) {
    // Back from one of our own full-screen ads: no app-open ad on top of it.
    isAD_Call = false;
    return;
  }
  ShowAdAppOpenIfAvailable();
}

ads::AdsSdk& AdmobMediationManager::sdk() const { return runtime().service<GameServices>().ads(); }

// Wraps a callback body for the SDK, which may call it long after it was set. The closure holds a
// Ref instead of a raw this and does nothing when the Ref comes back null, so bodies must use the
// manager they are handed and not capture one. Only the pointer in what is stored, so pass a
// string literal or other text that outlives the callback. Arguments arrive as const references; a
// body that wants to keep one, such as a shared_ptr, takes it by value and moves its own copy.
template <class F>
auto AdmobMediationManager::handler(const char* what, F body) {
  return [self = Ref<AdmobMediationManager>(this), what, body](const auto&... args) {
    AdmobMediationManager* manager = self.get();
    if (!manager) return;
    manager->runtime().guarded(*manager, what, [&] { body(*manager, args...); });
  };
}

// ---------------------------------------------------------------- start-up

void AdmobMediationManager::InitilaizeAds(bool consent) {
  if (is_initialized) return;
  // Consent and test identifiers are both settled before the SDK is started, because the
  // initialisation callback sends the first ad requests, and these read m_consent and the lists.
  m_consent = consent;
  if (IsTestAds) {
    useTestIdentifiers();
    setActive(TestAdsWarrning, true);
  }
  sdk().initialize(handler("ads initialisation", [](AdmobMediationManager& m,
                                                    const ads::InitializationStatus& status) {
    m.onAdapterReport(status);
  }));
}

// Adapters that are not ready, or that are looked at while the device is unreachable, are passed
// over. If none gets through, is_initialized stays as it was and the show calls for full-screen
// ads keep refusing.
void AdmobMediationManager::onAdapterReport(const ads::InitializationStatus& status) {
  sdk().setPauseAppDuringFullScreenAd(true);
  for (const ads::AdapterStatus& adapter : status.adapters) {
    if (adapter.state == ads::AdapterState::NotReady) {
      Log("Adapter: " + adapter.name + " not ready.");
      continue;
    }
    if (!runtime().service<GameServices>().device().isReachable()) continue;
    // This has to be set before the loads, since LoadInterestitialRequest returns at once while it
    // is false.
    is_initialized = true;
    LoadInterestitialRequest(0);
    LoadInterstatialRewardedRequest(0);
    LoadAppOpenAd(0);
    LoadRewardedRequest(0);
    Log("Adapter: " + adapter.name + " is initialized.");
  }
}

// Assignment replaces whatever the scene or the deployment supplied. Each of these lists then has
// a single entry, so a failed load has no next identifier to move to. Both banner sizes share one
// test unit.
void AdmobMediationManager::useTestIdentifiers() {
  BannerID = {kTestBannerId};
  BigBannerID = {kTestBannerId};
  InterestitialID = {kTestInterstitialId};
  RewardedInterstatialID = {kTestRewardedInterstitialId};
  RewardedID = {kTestRewardedId};
  AppOpenID = {kTestAppOpenId};
}

// Fills gaps only, and list by list: a scene list with one identifier stays exactly as it is even
// if the deployment has three for that kind, and nothing is merged. Without an AdUnitIds service
// the scene lists stand alone.
void AdmobMediationManager::adoptDeploymentIdentifiers() {
  const AdUnitIds* ids = runtime().findService<AdUnitIds>();
  if (!ids) return;
  const std::pair<std::vector<std::string>*, const std::vector<std::string>*> lists[] = {
      {&BannerID, &ids->banner},
      {&BigBannerID, &ids->bigBanner},
      {&InterestitialID, &ids->interstitial},
      {&RewardedID, &ids->rewarded},
      {&RewardedInterstatialID, &ids->rewardedInterstitial},
      {&AppOpenID, &ids->appOpen},
      {&AdaptiveBannerIds, &ids->adaptiveBanner},
  };
  for (const auto& [mine, deployed] : lists) {
    if (mine->empty()) *mine = *deployed;
  }
}

ads::AdRequest AdmobMediationManager::CreateAdRequest() const {
  ads::AdRequest request;
  // The extra "npa" set to "1" asks Google for non-personalised ads. It is added only without
  // consent; with consent the request carries no extra. Requests must be built here so that no ad
  // kind misses this.
  if (!m_consent) request.addExtra("npa", "1");
  return request;
}

// Bounds check shared by the ad kinds. An empty list fails even at index 0, and the null result
// tells the caller to stop without creating or requesting an ad. The pointer refers to the element
// inside the list, so use it before that list is changed.
const std::string* AdmobMediationManager::identifier(const std::vector<std::string>& list,
                                                     int index, std::string_view kind) const {
  if (index >= 0 && index < static_cast<int>(list.size())) {
    return &list[static_cast<std::size_t>(index)];
  }
  Log("No " + std::string(kind) + " Ad Unit Id at index " + std::to_string(index));
  return nullptr;
}

// ---------------------------------------------------------------- interstitial

void AdmobMediationManager::LoadInterestitialRequest(int id) {
  if (!is_initialized) return;
  // The index is stored before anything can fail, because the failure handler works out the next
  // identifier from it. With three identifiers the tries run 0, 1, 2 and then stop; the next call
  // with 0 starts the round again.
  lastInterstatialIndex = id;
  // The old ad is released before the identifier is looked up, so when there is no identifier the
  // member is left null and ShowInterstitialAd sees nothing loaded.
  if (interstitial) {
    interstitial->destroy();
    interstitial.reset();
  }
  const std::string* unit = identifier(InterestitialID, id, "Interstitial");
  if (!unit) return;
  interstitial = sdk().createInterstitial(*unit);
  // Handlers go on before load, so that a report arriving during the call already finds them in
  // place.
  attachInterstitialHandlers(*interstitial);
  Log("Requesting Interetitial Ad");
  interstitial->load(CreateAdRequest());
}

void AdmobMediationManager::attachInterstitialHandlers(ads::InterstitialAd& ad) {
  ad.onAdLoaded = handler("interstitial loaded", [](AdmobMediationManager& m) {
    m.Log("Interstitial Ad Loaded");
  });
  ad.onAdFailedToLoad = handler("interstitial failed to load", [](AdmobMediationManager& m,
                                                                   const ads::AdError& error) {
    m.Log("Interstitial Ad Failed To Load: " + error.message);
    if (hasNext(m.lastInterstatialIndex, m.InterestitialID)) {
      m.LoadInterestitialRequest(m.lastInterstatialIndex + 1);
    }
  });
  ad.onAdOpening = handler("interstitial opening", [](AdmobMediationManager& m) {
    m.Log("Interstitial Ad Opening");
  });
  ad.onAdClosed = handler("interstitial closed", [](AdmobMediationManager& m) {
    m.Log("Interstitial Ad Closed");
    // An interstitial is used up once shown, so closing it starts the request for the next one,
    // again from the preferred identifier.
    m.LoadInterestitialRequest(0);
  });
  ad.onAdFailedToShow = handler("interstitial failed to show", [](AdmobMediationManager& m,
                                                                   const ads::AdError& error) {
    m.Log("Interstitial Ad Failed To Show: " + error.message);
  });
  ad.onPaidEvent = handler("interstitial paid", [](AdmobMediationManager& m,
                                                   const ads::AdValue& value) {
    m.reportPaid("InterstaialAd", value);
  });
}

void AdmobMediationManager::ShowInterstitialAd() {
  if (!is_initialized) return;
  if (interstitial && interstitial->isLoaded()) {
    // Marked before show, so that the resume following the ad is recognised as the return from our
    // own ad in onApplicationPause.
    isAD_Call = true;
    interstitial->show();
    return;
  }
  // Nothing is shown late: this call gives up, and the new request only helps a later call.
  Log("Interestitial Ad is not Loaded.");
  LoadInterestitialRequest(0);
}

// ---------------------------------------------------------------- rewarded video

void AdmobMediationManager::LoadRewardedRequest(int id) {
  lastRewardedIndex = id;
  const std::string* unit = identifier(RewardedID, id, "Rewarded");
  if (!unit) return;
  // The previous object is only dropped: one still on screen keeps its handlers, so its
  // closing report still reaches the listener.
  rewardBasedVideo = sdk().createRewardedVideo(*unit);
  attachRewardedVideoHandlers(*rewardBasedVideo);
  Log("Requesting Rewarded Ad");
  rewardBasedVideo->load(CreateAdRequest());
}

void AdmobMediationManager::attachRewardedVideoHandlers(ads::RewardedVideoAd& ad) {
  ad.onAdLoaded = handler("rewarded video loaded", [](AdmobMediationManager& m) {
    m.Log("Rewarded Ad Loaded");
  });
  ad.onAdFailedToLoad = handler("rewarded video failed to load", [](AdmobMediationManager& m,
                                                                     const ads::AdError& error) {
    m.Log("Rewarded Ad Failed To Load: " + error.message);
    if (hasNext(m.lastRewardedIndex, m.RewardedID)) m.LoadRewardedRequest(m.lastRewardedIndex + 1);
  });
  ad.onAdOpening = handler("rewarded video opening", [](AdmobMediationManager& m) {
    m.Log("Rewarded Ad Opening");
  });
  // The listener hears about the reward first, then the next video is requested from index 0. With
  // no listener the handler stops at the log message.
  ad.onUserEarnedReward = handler("rewarded video reward", [](AdmobMediationManager& m,
                                                              const ads::Reward&) {
    RewardedVideoListenrer* listener = m.listener();
    if (!listener) return m.Log(kNullListener);
    listener->RewardedVideoComplete();
    m.LoadRewardedRequest(0);
  });
  // This runs on any close and does not check whether a reward came first, so a listener can
  // receive both RewardedVideoComplete and RewardedVideoSkip for the same video and must be ready
  // for that.
  ad.onAdClosed = handler("rewarded video closed", [](AdmobMediationManager& m) {
    RewardedVideoListenrer* listener = m.listener();
    if (!listener) return m.Log(kNullListener);
    listener->RewardedVideoSkip();
    m.LoadRewardedRequest(0);
  });
  ad.onAdFailedToShow = handler("rewarded video failed to show", [](AdmobMediationManager& m,
                                                                     const ads::AdError& error) {
    m.Log("Rewarded Ad Failed To Show: " + error.message);
  });
  ad.onPaidEvent = handler("rewarded video paid", [](AdmobMediationManager& m,
                                                     const ads::AdValue& value) {
    m.reportPaid("RewardedAd", value);
  });
}

// True means only that the video was told to show; the outcome arrives later through the listener.
// False means nothing was shown, and if the manager was initialised a new request has been
// started.
bool AdmobMediationManager::ShowRewardedAd(Component* callingScript) {
  if (!is_initialized) return false;
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
    Log("Cant Show Rewarded Video, Ad not Loaded Yet.");
    LoadRewardedRequest(0);
    return false;
  }
  // The listener must be stored before show, because the reward and close handlers look it up when
  // they run.
  storeListener(callingScript);
  isAD_Call = true;
  rewardBasedVideo->show();
  return true;
}

// ---------------------------------------------------------------- rewarded interstitial

void AdmobMediationManager::LoadInterstatialRewardedRequest(int id) {
  lastRewardedInterstatialIndex = id;
  const std::string* unit = identifier(RewardedInterstatialID, id, "Rewarded Interstitial");
  if (!unit) return;
  Log("Requesting Rewarded Interstitial Ad");
  sdk().loadRewardedInterstitial(
      *unit, CreateAdRequest(),
      handler("rewarded interstitial load", [](AdmobMediationManager& m,
                                               std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                               const ads::AdError* error) {
        // A null ad is what marks failure. The error is checked separately, so a failure without
        // details is still logged, with an empty reason, and still moves on to the next
        // identifier.
        if (!ad) {
          m.Log("Rewarded Interstitial Ad Failed To Load: " + (error ? error->message : ""));
          if (hasNext(m.lastRewardedInterstatialIndex, m.RewardedInterstatialID)) {
            m.LoadInterstatialRewardedRequest(m.lastRewardedInterstatialIndex + 1);
          }
          return;
        }
        m.Log("Rewarded Interstitial Ad Loaded");
        // The parameter is this lambda's own copy of the shared_ptr, so it can be moved into the
        // member. Handlers are attached after that, to the ad that is now held.
        m.rewardedInterstitialAd = std::move(ad);
        m.attachRewardedInterstitialHandlers(*m.rewardedInterstitialAd);
      }));
}

void AdmobMediationManager::attachRewardedInterstitialHandlers(ads::RewardedInterstitialAd& ad) {
  ad.onAdFailedToPresent = handler("rewarded interstitial failed to present",
                                   [](AdmobMediationManager& m, const ads::AdError& error) {
                                     m.Log("Rewarded Interstitial Ad Failed To Present: " +
                                           error.message);
                                     setActive(m.NoRewardedCanves, true);
                                     // The held ad is spent or broken and stays held until a
                                     // newer one replaces it: ask for that one now, or every
                                     // later request would "show" this one again.
                                     m.LoadInterstatialRewardedRequest(0);
                                   });
  ad.onAdPresented = handler("rewarded interstitial presented", [](AdmobMediationManager& m) {
    m.Log("Rewarded Interstitial Ad Presented");
  });
  ad.onAdDismissed = handler("rewarded interstitial dismissed", [](AdmobMediationManager& m) {
    RewardedVideoListenrer* listener = m.listener();
    if (!listener) return m.Log(kNullListener);
    listener->RewardedInterstatiaSkip();
    m.LoadInterstatialRewardedRequest(0);
  });
  ad.onPaidEvent = handler("rewarded interstitial paid", [](AdmobMediationManager& m,
                                                            const ads::AdValue& value) {
    m.reportPaid("RewardedInterStatial", value);
  });
}

// Reward path of the rewarded interstitial. It is passed to show as a callback, whereas dismissal
// and failure come through the handlers attached when the ad was loaded.
void AdmobMediationManager::onRewardedInterstitialReward() {
  RewardedVideoListenrer* rewarded = listener();
  if (!rewarded) return Log(kNullListener);
  rewarded->RewardedInterstatialComplete();
  LoadInterstatialRewardedRequest(0);
}

// Each refusal switches on NoRewardedCanves as the visible answer, but only an initialised manager
// also asks for a new ad. There is no isLoaded check as there is for the rewarded video, because
// an ad object is stored here only after its load succeeded.
bool AdmobMediationManager::ShowRewardedInterstitialAd(Component* callingScript) {
  if (!is_initialized) {
    setActive(NoRewardedCanves, true);
    return false;
  }
  if (!rewardedInterstitialAd) {
    setActive(NoRewardedCanves, true);
    LoadInterstatialRewardedRequest(0);
    return false;
  }
  storeListener(callingScript);
  isAD_Call = true;
  rewardedInterstitialAd->show(handler(
      "rewarded interstitial reward",
      [](AdmobMediationManager& m, const ads::Reward&) { m.onRewardedInterstitialReward(); }));
  return true;
}

// ---------------------------------------------------------------- listener

void AdmobMediationManager::storeListener(Component* callingScript) {
  if (!callingScript) return;
  if (dynamic_cast<RewardedVideoListenrer*>(callingScript)) {
    RewardedcallbackObj = callingScript;
  } else {
    RewardedcallbackObj = nullptr;
  }
}

// The reference is kept as a Component and cast on every use. A null reference gives a null
// result, so callers must check it each time and not hold on to the pointer.
RewardedVideoListenrer* AdmobMediationManager::listener() const {
  return dynamic_cast<RewardedVideoListenrer*>(RewardedcallbackObj.get());
}

bool AdmobMediationManager::isRewardedVideoAvailable() const {
  return is_initialized && rewardBasedVideo && rewardBasedVideo->isLoaded();
}

bool AdmobMediationManager::isRewardedIntersitialAvailable() const {
  // Holding an object is the test here, since one is stored only after a successful load.
  return is_initialized && rewardedInterstitialAd != nullptr;
}

// ---------------------------------------------------------------- app-open

void AdmobMediationManager::LoadAppOpenAd(int id) {
  lastAppOpenIndex = id;
  // Despite its name, isfirsttime becomes true once the first call has been made. Only that first
  // call schedules a show, 3 seconds later, to give the ad time to arrive; retries and reloads do
  // not schedule another. The text matches the method name registered in reflect, so rename them
  // together.
  if (!isfirsttime) invoke("ShowAdAppOpenIfAvailable", 3.0f);
  isfirsttime = true;
  const std::string* unit = identifier(AppOpenID, id, "App Open");
  if (!unit) return;
  sdk().loadAppOpen(
      *unit, ads::ScreenOrientation::LandscapeLeft, CreateAdRequest(),
      handler("app-open load", [](AdmobMediationManager& m, std::shared_ptr<ads::AppOpenAd> ad,
                                  const ads::AdError* error) {
        if (!ad) {
          m.Log("Failed to load the ad. (reason: " + (error ? error->message : "") + ")");
          if (hasNext(m.lastAppOpenIndex, m.AppOpenID)) m.LoadAppOpenAd(m.lastAppOpenIndex + 1);
          return;
        }
        m.appOpen = std::move(ad);
      }));
}

// An ad that is held is shown, unless it is on screen already. With none held, a load is started
// for a later call and the banner is shown instead, so a resume never waits for an ad.
void AdmobMediationManager::ShowAdAppOpenIfAvailable() {
  if (!is_initialized) return;
  if (appOpen) {
    if (isAppOpenShowingAd) return;
    attachAppOpenHandlers(*appOpen);
    // The loading screen goes up before the ad is asked to show, and both the dismissed and the
    // failed handler take it down again. A new way of ending the ad must do the same, or the
    // screen stays up.
    setActive(LoadingScreen, true);
    appOpen->show();
    return;
  }
  LoadAppOpenAd(0);
  AdsUtility::showBanner(runtime());
}

void AdmobMediationManager::attachAppOpenHandlers(ads::AppOpenAd& ad) {
  ad.onAdDismissed = handler("app-open dismissed", [](AdmobMediationManager& m) {
    setActive(m.LoadingScreen, false);
    m.Log("Closed app open ad");
    // Order matters here. The used ad is dropped so that it cannot be offered again, and
    // isAppOpenShowingAd is cleared before the banner is requested, because the banner's loaded
    // handler hides the banner while that flag is set.
    m.appOpen.reset();
    m.isAppOpenShowingAd = false;
    AdsUtility::showBanner(m.runtime());
    m.LoadAppOpenAd(0);
  });
  ad.onAdFailedToPresent = handler("app-open failed to present", [](AdmobMediationManager& m,
                                                                     const ads::AdError& error) {
    setActive(m.LoadingScreen, false);
    AdsUtility::showBanner(m.runtime());
    m.Log("Failed to present the ad (reason: " + error.message + ")");
    // The flag isAppOpenShowingAd needs no reset on this path, because only the presented handler
    // sets it. The failed ad is dropped and a new one requested from index 0.
    m.appOpen.reset();
    m.LoadAppOpenAd(0);
  });
  ad.onAdPresented = handler("app-open presented", [](AdmobMediationManager& m) {
    setActive(m.LoadingScreen, true);
    AdsUtility::hideBanner(m.runtime());
    m.Log("Displayed app open ad");
    // From now on a second show request is refused, and a top banner that finishes loading hides
    // itself.
    m.isAppOpenShowingAd = true;
  });
  ad.onAdImpressionRecorded = handler("app-open impression", [](AdmobMediationManager& m) {
    m.Log("Recorded ad impression");
  });
  ad.onPaidEvent = handler("app-open paid", [](AdmobMediationManager& m,
                                               const ads::AdValue& value) {
    m.Log("Received paid event. (currency: " + value.currencyCode +
          ", value: " + std::to_string(value.value));
    m.reportPaid("AppOpen", value);
  });
}

// ---------------------------------------------------------------- top banners

void AdmobMediationManager::destroyBanner(std::shared_ptr<ads::BannerView>& view) {
  if (!view) return;
  view->detachHandlers();
  view->hide();
  view->destroy();
  view.reset();
}

// Also serves as its own retry: the failure handler calls it with the next index, which removes
// the failed view before a new one is created. The panel is switched on before the identifier
// check, so it appears even if the list is empty.
void AdmobMediationManager::ShowBanner(int id) {
  lastBannerIndex = id;
  setActive(TopBannerScreen, true);
  destroyBanner(bannerView);
  const std::string* unit = identifier(BannerID, id, "Banner");
  if (!unit) return;
  bannerView = sdk().createBanner(*unit, ads::AdSize::smartBanner(), ads::AdPosition::top());
  bannerView->onAdLoaded = handler("banner loaded", [](AdmobMediationManager& m) {
    m.Log("Banner Ad Loaded");
    // An app-open ad covers the screen: no banner may sit on it.
    if (m.isAppOpenShowingAd) m.HideBanner();
  });
  bannerView->onAdFailedToLoad = handler("banner failed to load", [](AdmobMediationManager& m,
                                                                      const ads::AdError& error) {
    m.Log("Banner Ad Failed To Load: " + error.message);
    if (hasNext(m.lastBannerIndex, m.BannerID)) m.ShowBanner(m.lastBannerIndex + 1);
  });
  bannerView->onPaidEvent = handler("banner paid", [](AdmobMediationManager& m,
                                                      const ads::AdValue& value) {
    m.reportPaid("BannerAd", value);
  });
  bannerView->load(CreateAdRequest());
}

void AdmobMediationManager::HideBanner() {
  setActive(TopBannerScreen, false);
  destroyBanner(bannerView);
}

// Follows the same steps as ShowBanner with its own list, index and view, but both use
// TopBannerScreen, so hiding either kind switches that panel off for the other too.
void AdmobMediationManager::ShowAdaptiveBanner(int id) {
  lastAdaptiveBannerIndex = id;
  setActive(TopBannerScreen, true);
  destroyBanner(adaptiveBannerView);
  const std::string* unit = identifier(AdaptiveBannerIds, id, "Adaptive Banner");
  if (!unit) return;
  adaptiveBannerView = sdk().createBanner(
      *unit, ads::AdSize::anchoredAdaptive(ads::AdSize::kFullWidth), ads::AdPosition::top());
  adaptiveBannerView->onAdLoaded = handler("adaptive banner loaded", [](AdmobMediationManager& m) {
    m.Log("Adaptive Banner Ad Loaded");
  });
  adaptiveBannerView->onAdFailedToLoad =
      handler("adaptive banner failed to load",
              [](AdmobMediationManager& m, const ads::AdError& error) {
                m.Log("Adaptive Banner Ad Failed To Load: " + error.message);
                if (hasNext(m.lastAdaptiveBannerIndex, m.AdaptiveBannerIds)) {
                  m.ShowAdaptiveBanner(m.lastAdaptiveBannerIndex + 1);
                }
              });
  adaptiveBannerView->onPaidEvent = handler("adaptive banner paid", [](AdmobMediationManager& m,
                                                                       const ads::AdValue& value) {
    m.reportPaid("AdaptiveBannerAd", value);
  });
  adaptiveBannerView->load(CreateAdRequest());
}

void AdmobMediationManager::HideAdaptiveBanner() {
  setActive(TopBannerScreen, false);
  destroyBanner(adaptiveBannerView);
}

// ---------------------------------------------------------------- big banner

void AdmobMediationManager::ShowLargeBanner(int width, int height, int posX, int posY) {
  // The wish to see the banner is recorded here and not in ShowLargeBanner1, which retries call
  // directly. A retry therefore never turns a hidden banner back into a wanted one.
  isBigBannerShow = true;
  ShowLargeBanner1(width, height, posX, posY, 0);
}

void AdmobMediationManager::ShowLargeBanner1(int width, int height, int posX, int posY, int id) {
  // The box is remembered because the failure handler receives only an error and must rebuild the
  // same call. Whole numbers of this size pass through float unchanged: 300 is stored as 300.0 and
  // cast back to 300.
  dimension = Vector2(static_cast<float>(width), static_cast<float>(height));
  position = Vector2(static_cast<float>(posX), static_cast<float>(posY));
  lastBigBannerIndex = id;
  placeBigBannerFrame(width, height, posX, posY);
  destroyBanner(bigBannerView);
  const std::string* unit = identifier(BigBannerID, id, "Big Banner");
  if (!unit) return;
  bigBannerView = sdk().createBanner(*unit, ads::AdSize::custom(width, height),
                                     ads::AdPosition::custom(posX, posY));
  bigBannerView->onAdLoaded = handler("big banner loaded", [](AdmobMediationManager& m) {
    m.Log("Big Banner Ad Loaded");
    // Hidden again while it was loading.
    if (!m.isBigBannerShow) m.HideBigBanner();
  });
  bigBannerView->onAdFailedToLoad =
      handler("big banner failed to load", [](AdmobMediationManager& m, const ads::AdError& error) {
        m.Log("Big Banner Ad Failed To Load: " + error.message);
        if (!hasNext(m.lastBigBannerIndex, m.BigBannerID)) return;
        // The same box again, with the next identifier.
        m.ShowLargeBanner1(static_cast<int>(m.dimension.x), static_cast<int>(m.dimension.y),
                           static_cast<int>(m.position.x), static_cast<int>(m.position.y),
                           m.lastBigBannerIndex + 1);
      });
  bigBannerView->onPaidEvent = handler("big banner paid", [](AdmobMediationManager& m,
                                                             const ads::AdValue& value) {
    m.reportPaid("BigBannerAd", value);
  });
  bigBannerView->load(CreateAdRequest());
}

// Draws the frame behind the big banner. For a 300 by 250 banner at (20, 40) the frame is 310 by
// 260, the label 150 by 18.75, and the anchored position (15, -35). A missing frame, parent,
// scaler or label skips only the work that depends on it.
void AdmobMediationManager::placeBigBannerFrame(int width, int height, int posX, int posY) {
  ui::RectTransform* frame = BigBannerArea.get();
  if (!frame) return;
  if (GameObject* parent = frame->gameObject().parentObject()) {
    if (auto* scaler = parent->getComponent<ui::CanvasScaler>()) {
      const ScreenDp screen = screenInDp(runtime().service<GameServices>().device());
      // Setting the canvas reference to the screen size in dp brings the frame into the units
      // AdMob uses for banner sizes and offsets; otherwise the two would drift apart on other
      // screen densities.
      scaler->referenceResolution =
          Vector2(static_cast<float>(screen.width), static_cast<float>(screen.height));
    }
  }
  const float w = static_cast<float>(width);
  frame->sizeDelta = Vector2(w + 10.0f, static_cast<float>(height) + 10.0f);
  if (Transform* child = frame->transform().getChild(0)) {
    if (auto* label = child->gameObject().getComponent<ui::RectTransform>()) {
      label->sizeDelta = Vector2(w * 0.5f, w * 0.0625f);
    }
  }
  // The sign of y is flipped because the banner offset grows downwards and UI coordinates grow
  // upwards. The shift of 5 is half of the 10 added to the size, leaving an even border around the
  // banner if the frame hangs from its top left corner.
  frame->anchoredPosition =
      Vector2(static_cast<float>(posX - 5), static_cast<float>(5 - posY));
  frame->gameObject().setActive(true);
}

void AdmobMediationManager::HideBigBanner() {
  // Cleared along with the view, since the loaded handler reads this flag to decide whether the
  // banner is still wanted.
  isBigBannerShow = false;
  if (ui::RectTransform* frame = BigBannerArea.get()) frame->gameObject().setActive(false);
  destroyBanner(bigBannerView);
}

// ---------------------------------------------------------------- helpers

void AdmobMediationManager::reportPaid(std::string_view prefix, const ads::AdValue& value) {
  CustomAnalytics::logDesignEvent(runtime(), std::string(prefix) + "_value_" +
                                                 std::to_string(value.value) + "_Curruncycode_" +
                                                 value.currencyCode);
}

// A scene reference that is not set or no longer resolves is ignored, so the optional panels can
// be left out of a scene.
void AdmobMediationManager::setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

// Lists what can be reached by name: the settings and the calls. Ad objects, indices and state
// flags are left out. The strings repeat the member names exactly, unusual spellings included, so
// a rename has to cover whatever refers to them by text.
void AdmobMediationManager::reflect(TypeBuilder<AdmobMediationManager>& t) {
  t.field("IsTestAds", &AdmobMediationManager::IsTestAds)
      .field("AppID", &AdmobMediationManager::AppID)
      .field("BannerID", &AdmobMediationManager::BannerID)
      .field("BigBannerID", &AdmobMediationManager::BigBannerID)
      .field("InterestitialID", &AdmobMediationManager::InterestitialID)
      .field("RewardedID", &AdmobMediationManager::RewardedID)
      .field("RewardedInterstatialID", &AdmobMediationManager::RewardedInterstatialID)
      .field("AppOpenID", &AdmobMediationManager::AppOpenID)
      .field("AdaptiveBannerIds", &AdmobMediationManager::AdaptiveBannerIds)
      .field("LoadingScreen", &AdmobMediationManager::LoadingScreen)
      .field("TopBannerScreen", &AdmobMediationManager::TopBannerScreen)
      .field("NoRewardedCanves", &AdmobMediationManager::NoRewardedCanves)
      .field("TestAdsWarrning", &AdmobMediationManager::TestAdsWarrning)
      .field("BigBannerArea", &AdmobMediationManager::BigBannerArea)
      .method("InitilaizeAds", &AdmobMediationManager::InitilaizeAds)
      .method("LoadInterestitialRequest", &AdmobMediationManager::LoadInterestitialRequest)
      .method("ShowInterstitialAd", &AdmobMediationManager::ShowInterstitialAd)
      .method("LoadRewardedRequest", &AdmobMediationManager::LoadRewardedRequest)
      .method("LoadInterstatialRewardedRequest",
              &AdmobMediationManager::LoadInterstatialRewardedRequest)
      .method("LoadAppOpenAd", &AdmobMediationManager::LoadAppOpenAd)
      .method("ShowAdAppOpenIfAvailable", &AdmobMediationManager::ShowAdAppOpenIfAvailable)
      .method("ShowBanner", &AdmobMediationManager::ShowBanner)
      .method("HideBanner", &AdmobMediationManager::HideBanner)
      .method("ShowAdaptiveBanner", &AdmobMediationManager::ShowAdaptiveBanner)
      .method("HideAdaptiveBanner", &AdmobMediationManager::HideAdaptiveBanner)
      .method("HideBigBanner", &AdmobMediationManager::HideBigBanner);
}

}  // namespace bv
