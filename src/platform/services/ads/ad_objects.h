#pragma once

// Ad objects handed out by an AdsSdk.
//
// Contract for every object here:
// - Main thread only. Events are delivered from AdsSdk::update(), never from inside a call
//   on the object and never from another thread.
// - Handlers are plain slots: assign to attach, assign {} (or detachHandlers()) to detach.
//   An event whose slot is empty is dropped, not queued.
// - A handler may replace, destroy or drop the object it is called for.
// - After destroy(), or once the caller drops its last reference to an ad that is not on
//   screen, the object never calls back. An ad on screen is kept alive by the SDK until
//   its closing event has been delivered.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/ads/ads_types.h"

namespace bv::ads {

using Handler = std::function<void()>;
using ErrorHandler = std::function<void(const AdError&)>;
using PaidHandler = std::function<void(const AdValue&)>;
using RewardHandler = std::function<void(const Reward&)>;

// Cancels a callback the SDK holds for a pending operation (start-up, static loads).
// Copies share the same pending call; a default-constructed handle holds nothing.
class PendingCallback {
 public:
  PendingCallback() = default;
  explicit PendingCallback(std::shared_ptr<bool> live) : live_(std::move(live)) {}

  void cancel() {
    if (live_) *live_ = false;
  }
  [[nodiscard]] bool pending() const { return live_ && *live_; }

 private:
  std::shared_ptr<bool> live_;
};

// Slots and calls shared by the full-screen ads loaded in place, which may be loaded and
// shown again.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  [[nodiscard]] virtual const std::string& adUnitId() const = 0;
  virtual void load(const AdRequest& request) = 0;
  [[nodiscard]] virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;

  virtual void detachHandlers() {
    onAdLoaded = {};
    onAdFailedToLoad = {};
    onAdOpening = {};
    onAdClosed = {};
    onAdFailedToShow = {};
    onPaidEvent = {};
  }

  Handler onAdLoaded;
  ErrorHandler onAdFailedToLoad;
  Handler onAdOpening;
  Handler onAdClosed;
  ErrorHandler onAdFailedToShow;
  PaidHandler onPaidEvent;
};

class InterstitialAd : public FullScreenAd {};

class RewardedVideoAd : public FullScreenAd {
 public:
  void detachHandlers() override {
    FullScreenAd::detachHandlers();
    onUserEarnedReward = {};
  }

  RewardHandler onUserEarnedReward;
};

// Slots shared by the ads handed over loaded (rewarded interstitial, app-open).
class OneShotAd {
 public:
  virtual ~OneShotAd() = default;

  [[nodiscard]] virtual const std::string& adUnitId() const = 0;

  virtual void detachHandlers() {
    onAdFailedToPresent = {};
    onAdPresented = {};
    onAdDismissed = {};
    onPaidEvent = {};
  }

  ErrorHandler onAdFailedToPresent;
  Handler onAdPresented;
  Handler onAdDismissed;
  PaidHandler onPaidEvent;
};

// Loaded through AdsSdk::loadRewardedInterstitial; each object can be shown once.
class RewardedInterstitialAd : public OneShotAd {
 public:
  // The reward handler is held for this showing only.
  virtual void show(RewardHandler onUserEarnedReward) = 0;
};

// Loaded through AdsSdk::loadAppOpen; each object can be shown once.
class AppOpenAd : public OneShotAd {
 public:
  virtual void show() = 0;

  void detachHandlers() override {
    OneShotAd::detachHandlers();
    onAdImpressionRecorded = {};
  }

  Handler onAdImpressionRecorded;
};

// A banner is on screen once loaded, unless hidden; show() and hide() toggle that.
class BannerView {
 public:
  virtual ~BannerView() = default;

  [[nodiscard]] virtual const std::string& adUnitId() const = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;

  void detachHandlers() {
    onAdLoaded = {};
    onAdFailedToLoad = {};
    onPaidEvent = {};
  }

  Handler onAdLoaded;
  ErrorHandler onAdFailedToLoad;
  PaidHandler onPaidEvent;
};

}  // namespace bv::ads
