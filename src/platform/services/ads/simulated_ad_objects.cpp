/*
 * Turns load() and show() calls into handler events that arrive later through a shared
 * SimulatedAdsCore. A load posts its result after the configured latency; a showing hands the core
 * a set of step callbacks for opened, rewarded, closed and failed. These callbacks hold the ad
 * weakly and lock it when they run, so a released ad drops its pending events. Reloadable ads and
 * banners also carry a destroyed flag and a load generation that silence outdated results, while
 * the one-shot kinds track only whether they have been used.
 */
#include "platform/services/ads/simulated_ad_objects.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace bv::ads {

namespace {

std::string named(AdKind kind, const std::string& adUnitId) {
  return std::string(displayName(kind)) + " '" + adUnitId + "'";
}

// Logs and records a load, then calls onResult(ad, fills) after the load latency unless
// the ad has been released by then. Fill is decided when the request is made.
template <typename Ad, typename Result>
void scheduleLoad(SimulatedAdsCore& core, const std::shared_ptr<Ad>& ad, AdKind kind,
                  const AdRequest& request, Result onResult) {
  core.log("load " + named(kind, ad->adUnitId()) + " extras " + formatExtras(request));
  core.record(kind, ad->adUnitId(), request);
  const bool fills = core.fills(kind, ad->adUnitId());
  core.post(core.config.loadLatencySeconds,
            [weak = std::weak_ptr<Ad>(ad), fills, onResult = std::move(onResult)] {
              if (auto strong = weak.lock()) onResult(*strong, fills);
            });
}

void logLoadResult(const SimulatedAdsCore& core, AdKind kind, const std::string& adUnitId,
                   bool fills) {
  core.log(named(kind, adUnitId) + (fills ? " loaded" : " failed to load: No fill."));
}

// When revenue is disabled for the kind, neither the log line nor the event appears. The log line
// is written before the slot is looked at, so revenue is traced even with no handler attached.
void firePaid(const SimulatedAdsCore& core, AdKind kind, const std::string& adUnitId,
              const PaidHandler& slot) {
  const RevenueRule& revenue = core.config.revenueFor(kind);
  if (!revenue.enabled) return;
  core.log("paid " + named(kind, adUnitId) + " " + std::to_string(revenue.value) + " " +
           revenue.currencyCode);
  fire(slot, AdValue{revenue.value, revenue.currencyCode});
}

// A delay of 0.0 makes the error due at once, yet it is still posted as an event instead of being
// called inside show(), which the contract in ad_objects.h forbids.
void postNotReady(SimulatedAdsCore& core, AdKind kind, const std::string& adUnitId,
                  std::function<void(const AdError&)> failed) {
  core.log("show " + named(kind, adUnitId) + " refused: not loaded");
  core.post(0.0, [failed = std::move(failed)] {
    failed({kErrorNotReady, "The ad is not ready to be shown."});
  });
}

void postAlreadyUsed(SimulatedAdsCore& core, AdKind kind, const std::string& adUnitId,
                     std::function<void(const AdError&)> failed) {
  core.log("show " + named(kind, adUnitId) + " refused: already shown");
  core.post(0.0, [failed = std::move(failed)] {
    failed({kErrorAlreadyUsed, "The ad has already been shown."});
  });
}

// One showing of an ad handed over loaded, which shows once. presented fires the
// presented handlers (the paid event follows); rewarded fires the reward, empty for kinds
// without one. True when the showing started and used the ad up.
template <typename Ad>
bool showOnce(SimulatedAdsCore& core, const std::shared_ptr<Ad>& self, AdKind kind, bool used,
              std::type_identity_t<std::function<void(Ad&)>> presented,
              std::type_identity_t<std::function<void(Ad&)>> rewarded = {}) {
  // The steps capture only this weak reference, so storing them does not extend the ad's life; the
  // owning reference goes to core.show() as a separate argument.
  const std::weak_ptr<Ad> weak = self;
  auto failed = [weak](const AdError& error) {
    if (const auto ad = weak.lock()) fire(ad->onAdFailedToPresent, error);
  };
  // Returning false here lets the caller leave its own state alone, so a second show() cannot
  // overwrite what the first showing stored.
  if (used) {
    postAlreadyUsed(core, kind, self->adUnitId(), failed);
    return false;
  }
  ShowSteps steps;
  // The locked pointer keeps the ad alive through both calls even if a handler drops the last
  // outside reference. onPaidEvent is read after presented() returns, so a handler that replaces
  // or detaches it there affects this very event.
  steps.opened = [weak, c = &core, kind, presented = std::move(presented)] {
    const auto ad = weak.lock();
    if (!ad) return;
    presented(*ad);
    firePaid(*c, kind, ad->adUnitId(), ad->onPaidEvent);
  };
  if (rewarded) {
    steps.rewarded = [weak, c = &core, kind, rewarded = std::move(rewarded)] {
      const auto ad = weak.lock();
      if (!ad) return;
      c->log("reward " + named(kind, ad->adUnitId()));
      rewarded(*ad);
    };
  }
  steps.closed = [weak] {
    if (const auto ad = weak.lock()) fire(ad->onAdDismissed);
  };
  steps.failed = failed;
  return core.show(kind, self->adUnitId(), self, std::move(steps));
}

}  // namespace

// --- interstitial, rewarded video ---

template <typename Interface, AdKind Kind>
SimulatedFullScreenAd<Interface, Kind>::SimulatedFullScreenAd(
    std::weak_ptr<SimulatedAdsCore> core, std::string adUnitId)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

// Starts a new load and gives up the loaded ad at once, so isLoaded() is false until a result
// arrives. Each accepted call takes the next generation, and a result with an older one is
// ignored: after two quick calls, numbered 1 and 2, the first result finds 2 and returns, and only
// the second sets loaded_ and fires. Does nothing after destroy() or once the core is gone.
template <typename Interface, AdKind Kind>
void SimulatedFullScreenAd<Interface, Kind>::load(const AdRequest& request) {
  const auto core = core_.lock();
  if (!core || destroyed_) return;
  loaded_ = false;
  const std::uint64_t generation = ++loadGeneration_;
  scheduleLoad(*core, this->shared_from_this(), Kind, request,
               [c = core.get(), generation](SimulatedFullScreenAd& ad, bool fills) {
                 if (ad.destroyed_ || ad.loadGeneration_ != generation) return;
                 logLoadResult(*c, Kind, ad.adUnitId_, fills);
                 // Set before the handler runs, so onAdLoaded can call show() directly.
                 ad.loaded_ = fills;
                 if (fills) {
                   fire(ad.onAdLoaded);
                 } else {
                   fire(ad.onAdFailedToLoad, c->noFill());
                 }
               });
}

// Reports onAdFailedToShow when nothing is loaded; otherwise builds the steps and offers them to
// the core. The loaded ad is used up only if core->show() returns true, after which another load()
// is needed. After a refusal by the core it stays loaded and can be tried again.
template <typename Interface, AdKind Kind>
void SimulatedFullScreenAd<Interface, Kind>::show() {
  const auto core = core_.lock();
  if (!core || destroyed_) return;
  const std::weak_ptr<SimulatedFullScreenAd> weak = this->weak_from_this();
  auto failed = [weak](const AdError& error) {
    const auto ad = weak.lock();
    // The game may still hold an object it has destroyed, so locking the weak reference is not
    // enough; the steps below check destroyed_ for the same reason.
    if (ad && !ad->destroyed_) fire(ad->onAdFailedToShow, error);
  };
  if (!loaded_) {
    postNotReady(*core, Kind, adUnitId_, failed);
    return;
  }
  ShowSteps steps;
  steps.opened = [weak, c = core.get()] {
    const auto ad = weak.lock();
    if (!ad || ad->destroyed_) return;
    fire(ad->onAdOpening);
    // onAdOpening may have destroyed the ad, and no event may follow destroy().
    if (!ad->destroyed_) firePaid(*c, Kind, ad->adUnitId_, ad->onPaidEvent);
  };
  // This has to be a compile-time branch: InterstitialAd has no onUserEarnedReward, so a plain if
  // would not compile for it.
  if constexpr (Kind == AdKind::RewardedVideo) {
    steps.rewarded = [weak, c = core.get()] {
      const auto ad = weak.lock();
      if (!ad || ad->destroyed_) return;
      c->log("reward " + named(Kind, ad->adUnitId_));
      fire(ad->onUserEarnedReward, c->config.reward);
    };
  }
  steps.closed = [weak] {
    const auto ad = weak.lock();
    if (ad && !ad->destroyed_) fire(ad->onAdClosed);
  };
  steps.failed = failed;
  if (core->show(Kind, adUnitId_, this->shared_from_this(), std::move(steps))) {
    loaded_ = false;
  }
}

// The flags are set before the core is told, so load results and steps that run later stay silent
// although the handlers are still attached. Repeated calls return at once and log nothing.
template <typename Interface, AdKind Kind>
void SimulatedFullScreenAd<Interface, Kind>::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  if (const auto core = core_.lock()) {
    core->log("destroy " + named(Kind, adUnitId_));
    core->abandonShowing(this);
  }
}

// The member templates are defined only in this file, so a new kind needs a line here and a
// matching extern declaration in the header.
template class SimulatedFullScreenAd<InterstitialAd, AdKind::Interstitial>;
template class SimulatedFullScreenAd<RewardedVideoAd, AdKind::RewardedVideo>;

// --- rewarded interstitial, app-open ---

SimulatedRewardedInterstitialAd::SimulatedRewardedInterstitialAd(
    std::weak_ptr<SimulatedAdsCore> core, std::string adUnitId)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

// The handler is stored only when the showing starts, so a refused second show() drops its own
// handler and keeps the first one. Storing it after showOnce() is early enough because events are
// never delivered inside show().
void SimulatedRewardedInterstitialAd::show(RewardHandler onUserEarnedReward) {
  const auto core = core_.lock();
  if (!core) return;
  const bool started = showOnce(
      *core, shared_from_this(), AdKind::RewardedInterstitial, used_,
      [](SimulatedRewardedInterstitialAd& ad) { fire(ad.onAdPresented); },
      [c = core.get()](SimulatedRewardedInterstitialAd& ad) {
        fire(ad.onReward_, c->config.reward);
      });
  if (started) {
    used_ = true;
    onReward_ = std::move(onUserEarnedReward);
  }
}

SimulatedAppOpenAd::SimulatedAppOpenAd(std::weak_ptr<SimulatedAdsCore> core,
                                       std::string adUnitId)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

// The presented event comes before the impression, and showOnce() adds the paid event after both.
// No rewarded function is passed, so this kind has no reward step.
void SimulatedAppOpenAd::show() {
  const auto core = core_.lock();
  if (!core) return;
  const bool started = showOnce(*core, shared_from_this(), AdKind::AppOpen, used_,
                                [](SimulatedAppOpenAd& ad) {
                                  fire(ad.onAdPresented);
                                  fire(ad.onAdImpressionRecorded);
                                });
  if (started) used_ = true;
}

// --- banner ---

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedAdsCore> core,
                                         BannerState state)
    : core_(std::move(core)), state_(std::move(state)) {
  // Flags passed in by the caller are discarded; visible is worked out in state() and stays false
  // here.
  state_.loaded = false;
  state_.visible = false;
}

// Loads or refreshes the banner. Unlike the full-screen load(), this leaves the loaded flag alone,
// so the current ad stays visible while a refresh is pending. A newer call makes the results of
// older ones void.
void SimulatedBannerView::load(const AdRequest& request) {
  const auto core = core_.lock();
  if (!core || destroyed_) return;
  const std::uint64_t generation = ++loadGeneration_;
  const bool validSize = state_.width > 0 && state_.height > 0;
  scheduleLoad(*core, shared_from_this(), AdKind::Banner, request,
               [c = core.get(), generation, validSize](SimulatedBannerView& banner, bool fills) {
                 if (banner.destroyed_ || banner.loadGeneration_ != generation) return;
                 // Size is tested before fill, so a banner of width 0 reports an invalid size even
                 // when its request would have been filled.
                 if (!validSize) {
                   c->log(named(AdKind::Banner, banner.state_.adUnitId) +
                          " failed to load: Invalid ad size.");
                   fire(banner.onAdFailedToLoad, AdError{kErrorInvalidRequest, "Invalid ad size."});
                   return;
                 }
                 logLoadResult(*c, AdKind::Banner, banner.state_.adUnitId, fills);
                 if (!fills) {
                   // A failed refresh keeps the ad already on screen.
                   fire(banner.onAdFailedToLoad, c->noFill());
                   return;
                 }
                 banner.state_.loaded = true;
                 fire(banner.onAdLoaded);
                 // onAdLoaded may have destroyed the banner, which must silence the paid event
                 // too.
                 if (!banner.destroyed_) {
                   firePaid(*c, AdKind::Banner, banner.state_.adUnitId, banner.onPaidEvent);
                 }
               });
}

// Only clears the hidden flag: a banner with nothing loaded stays invisible until a load succeeds.
void SimulatedBannerView::show() {
  if (destroyed_) return;
  hidden_ = false;
  if (const auto core = core_.lock()) core->log("show " + named(AdKind::Banner, adUnitId()));
}

void SimulatedBannerView::hide() {
  if (destroyed_) return;
  hidden_ = true;
  if (const auto core = core_.lock()) core->log("hide " + named(AdKind::Banner, adUnitId()));
}

// The loaded flag is left as it was; destroyed_ alone makes state() report the banner as not
// visible and turns later calls into no-ops.
void SimulatedBannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (const auto core = core_.lock()) core->log("destroy " + named(AdKind::Banner, adUnitId()));
}

// Returns a copy with visible computed on the spot. After a successful load and then hide(), it
// has loaded true and visible false.
BannerState SimulatedBannerView::state() const {
  BannerState state = state_;
  state.visible = state_.loaded && !hidden_ && !destroyed_;
  return state;
}

}  // namespace bv::ads
