/*
 * Puts the SDK interface on top of one shared core, whose queue delivers the results of
 * initialize() and of the two static loads during update(). Requests are logged and recorded at
 * the call, while their callbacks wait for the configured delay and can be cancelled through a
 * shared flag. The control setters write straight into the core's configuration, so a change
 * reaches whatever reads that value next, not delays already queued. Networks are built once in
 * the constructor; banners are tracked by weak references only, so the list keeps none of them
 * alive.
 */
#include "platform/services/ads/simulated_ads_sdk.h"

#include <algorithm>

namespace bv::ads {

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

const char* sizeName(AdSize::Type type) {
  switch (type) {
    case AdSize::Type::SmartBanner: return "smart-banner";
    case AdSize::Type::AnchoredAdaptive: return "adaptive";
    case AdSize::Type::Custom: return "custom";
  }
  return "unknown";
}

// The rest of a load that hands over a new ad (rewarded interstitial, app-open): fill is
// decided now, the callback runs after the load latency unless cancelled.
template <typename Ad, typename Callback>
PendingCallback postStaticLoad(const std::shared_ptr<SimulatedAdsCore>& core, AdKind kind,
                               const std::string& adUnitId, Callback onLoaded) {
  // Shared by the queued event and the returned PendingCallback; once it is false the event does
  // nothing.
  auto live = std::make_shared<bool>(true);
  const bool fills = core->fills(kind, adUnitId);
  const std::string name = std::string(displayName(kind)) + " " + quoted(adUnitId);
  // The event sits in the core's own queue, so it holds a plain pointer: a shared one would be a
  // cycle that keeps the core alive while the event waits. The new ad gets the weak pointer.
  core->post(core->config.loadLatencySeconds,
             [c = core.get(), weakCore = std::weak_ptr(core), live, adUnitId, name, fills,
              onLoaded = std::move(onLoaded)] {
               if (!*live) return;
               *live = false;
               if (!fills) {
                 c->log(name + " failed to load: No fill.");
                 const AdError error = c->noFill();
                 // The error is a local, so the pointer is valid only during the callback.
                 if (onLoaded) onLoaded(nullptr, &error);
                 return;
               }
               c->log(name + " loaded");
               // The ad is made only now, so a cancelled or unfilled load creates none. The
               // callback receives the only reference; without a callback the ad is gone at once.
               auto ad = std::make_shared<Ad>(weakCore, adUnitId);
               if (onLoaded) onLoaded(std::move(ad), nullptr);
             });
  return PendingCallback(live);
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsConfig config, LogSink log)
    : core_(std::make_shared<SimulatedAdsCore>(std::move(config), std::move(log))) {
  // Read from the core because config has been moved into it. This is a copy, so adding adapter
  // names leaves the configured list as it was. The default configuration yields one network,
  // "SimulatedAdapter".
  std::vector<std::string> names = core_->config.networks;
  if (names.empty()) {
    for (const auto& adapter : core_->config.adapters) names.push_back(adapter.name);
  }
  for (const auto& name : names) {
    // A repeated name replaces the earlier network, leaving one entry per name.
    networks_[name] = std::make_unique<SimulatedMediationNetwork>(
        name, [core = core_.get()](const std::string& line) { core->log(line); });
  }
}

SimulatedAdsSdk::~SimulatedAdsSdk() = default;

PendingCallback SimulatedAdsSdk::initialize(InitializationCallback onComplete) {
  auto live = std::make_shared<bool>(true);
  core_->log("initialize");
  core_->post(core_->config.initDelaySeconds,
              [core = core_.get(), live, onComplete = std::move(onComplete)] {
                if (!*live) return;
                *live = false;
                // Adapters are read when the event runs, so setAdapters() still counts after
                // initialize() was called; the delay was fixed at the call.
                InitializationStatus status{core->config.adapters};
                std::string summary;
                for (const auto& adapter : status.adapters) {
                  // The leading space separates entries and follows the colon: "initialization
                  // complete: SimulatedAdapter=Ready".
                  summary += " " + adapter.name + "=" +
                             (adapter.state == AdapterState::Ready ? "Ready" : "NotReady");
                }
                core->log("initialization complete:" + summary);
                if (onComplete) onComplete(status);
              });
  return PendingCallback(live);
}

// The core reads the switch when an ad opens. Turning it on later does not background the app for
// that ad, and turning it off does not bring the app back before the ad ends.
void SimulatedAdsSdk::setPauseAppDuringFullScreenAd(bool pause) {
  core_->pauseAppDuringFullScreenAd = pause;
  core_->log(std::string("pause app during full-screen ads ") + (pause ? "on" : "off"));
}

std::shared_ptr<InterstitialAd> SimulatedAdsSdk::createInterstitial(const std::string& adUnitId) {
  return std::make_shared<SimulatedInterstitialAd>(core_, adUnitId);
}

std::shared_ptr<RewardedVideoAd> SimulatedAdsSdk::createRewardedVideo(
    const std::string& adUnitId) {
  return std::make_shared<SimulatedRewardedVideoAd>(core_, adUnitId);
}

PendingCallback SimulatedAdsSdk::loadRewardedInterstitial(
    const std::string& adUnitId, const AdRequest& request,
    RewardedInterstitialLoadCallback onLoaded) {
  core_->log("load rewarded interstitial " + quoted(adUnitId) + " extras " +
             formatExtras(request));
  // Recorded before the outcome is known, so unfilled and cancelled loads are listed too.
  core_->record(AdKind::RewardedInterstitial, adUnitId, request);
  return postStaticLoad<SimulatedRewardedInterstitialAd>(core_, AdKind::RewardedInterstitial,
                                                         adUnitId, std::move(onLoaded));
}

PendingCallback SimulatedAdsSdk::loadAppOpen(const std::string& adUnitId,
                                             ScreenOrientation orientation,
                                             const AdRequest& request,
                                             AppOpenLoadCallback onLoaded) {
  core_->log("load app-open " + quoted(adUnitId) + " orientation " + toString(orientation) +
             " extras " + formatExtras(request));
  // The orientation goes into the log and the record only; the ad object is created without it.
  core_->record(AdKind::AppOpen, adUnitId, request, orientation);
  return postStaticLoad<SimulatedAppOpenAd>(core_, AdKind::AppOpen, adUnitId,
                                            std::move(onLoaded));
}

BannerState SimulatedAdsSdk::resolveBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) const {
  const int screenWidth = core_->config.screenWidthDp;
  const int screenHeight = core_->config.screenHeightDp;
  BannerState state;
  state.adUnitId = adUnitId;
  state.sizeType = size.type;
  switch (size.type) {
    case AdSize::Type::SmartBanner:
      state.width = screenWidth;
      // A screen 360 dp high gives 32, 720 gives 50 and 721 gives 90.
      state.height = screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90;
      break;
    case AdSize::Type::AnchoredAdaptive:
      state.width = size.width == AdSize::kFullWidth ? screenWidth : size.width;
      // 15% of the screen height, cut to whole dp and kept within 50 to 90: 360 gives 54, 300
      // gives 45 and so 50, 800 gives 120 and so 90.
      state.height = std::clamp(static_cast<int>(screenHeight * 0.15), 50, 90);
      break;
    case AdSize::Type::Custom:
      state.width = size.width;
      state.height = size.height;
      break;
  }
  if (position.type == AdPosition::Type::Top) {
    // Centred: a 320 dp banner on a 640 dp screen starts at 160. A banner wider than the screen
    // gets a negative x, such as -44 for 728.
    state.x = (screenWidth - state.width) / 2;
    state.y = 0;
  } else {
    state.x = position.x;
    state.y = position.y;
  }
  return state;
}

std::shared_ptr<BannerView> SimulatedAdsSdk::createBanner(const std::string& adUnitId,
                                                          AdSize size, AdPosition position) {
  const BannerState state = resolveBanner(adUnitId, size, position);
  core_->log("create banner " + quoted(adUnitId) + " " + sizeName(state.sizeType) + " " +
             std::to_string(state.width) + "x" + std::to_string(state.height) + " at (" +
             std::to_string(state.x) + ", " + std::to_string(state.y) + ")");
  auto banner = std::make_shared<SimulatedBannerView>(core_, state);
  // Drops entries whose banner is gone, so the list does not grow with each banner ever created.
  // The order of the rest is kept, which banners() relies on.
  std::erase_if(banners_, [](const std::weak_ptr<SimulatedBannerView>& weak) {
    return weak.expired();
  });
  banners_.push_back(banner);
  return banner;
}

// Returns null for an unknown name. The SDK keeps ownership, so the pointer must not be used after
// the SDK is destroyed.
MediationNetwork* SimulatedAdsSdk::network(const std::string& name) {
  const auto it = networks_.find(name);
  return it == networks_.end() ? nullptr : it->second.get();
}

void SimulatedAdsSdk::update(double realNowSeconds) { core_->update(realNowSeconds); }

void SimulatedAdsSdk::setFill(AdKind kind, const std::string& adUnitId, bool fills) {
  // The entry stays and wins over later setDefaultFill() calls for this identifier.
  core_->config.fillFor(kind).byId[adUnitId] = fills;
}

void SimulatedAdsSdk::setDefaultFill(AdKind kind, bool fills) {
  core_->config.fillFor(kind).fill = fills;
}

void SimulatedAdsSdk::setFailAll(AdKind kind, bool failAll) {
  // Leaves the default and the per-identifier entries alone, so switching it off brings the
  // earlier rules back.
  core_->config.fillFor(kind).failAll = failAll;
}

void SimulatedAdsSdk::setLoadLatency(double seconds) {
  // A negative value becomes 0, which makes a load due at the current clock time.
  core_->config.loadLatencySeconds = std::max(0.0, seconds);
}

void SimulatedAdsSdk::setWatchSeconds(double seconds) {
  core_->config.watchSeconds = std::max(0.0, seconds);
}

void SimulatedAdsSdk::setCloseSeconds(double seconds) {
  core_->config.closeSeconds = std::max(0.0, seconds);
}

void SimulatedAdsSdk::setInitDelay(double seconds) {
  core_->config.initDelaySeconds = std::max(0.0, seconds);
}

void SimulatedAdsSdk::setAdapters(std::vector<AdapterStatus> adapters) {
  core_->config.adapters = std::move(adapters);
}

void SimulatedAdsSdk::setRevenue(AdKind kind, RevenueRule revenue) {
  core_->config.revenueFor(kind) = std::move(revenue);
}

void SimulatedAdsSdk::setScreenSizeDp(int width, int height) {
  // At least 1 in each direction, so the sizes derived from the screen stay positive.
  core_->config.screenWidthDp = std::max(1, width);
  core_->config.screenHeightDp = std::max(1, height);
}

void SimulatedAdsSdk::setBackgroundSink(BackgroundSink sink) {
  core_->setBackgroundSink(std::move(sink));
}

std::vector<BannerState> SimulatedAdsSdk::banners() const {
  std::vector<BannerState> states;
  // Also drops banners that are destroyed but still referenced, which createBanner() leaves in.
  // The list is mutable so that this const method can prune it.
  std::erase_if(banners_, [](const std::weak_ptr<SimulatedBannerView>& weak) {
    const auto banner = weak.lock();
    return !banner || banner->destroyed();
  });
  // Each entry left was locked successfully just above, hence no null check.
  for (const auto& weak : banners_) states.push_back(weak.lock()->state());
  return states;
}

const NetworkRecord* SimulatedAdsSdk::networkRecord(const std::string& name) const {
  const auto it = networks_.find(name);
  // Points at the live record, so signals sent later show through it.
  return it == networks_.end() ? nullptr : &it->second->record();
}

}  // namespace bv::ads
