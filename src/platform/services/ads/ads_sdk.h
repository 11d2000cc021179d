#pragma once

// What the game's ad mediation code needs of a mobile ads SDK with mediation adapters.
//
// Threading: main thread only. Every callback (start-up report, static load results,
// ad object events) is delivered from update(), which the engine calls once per frame
// with its real (unscaled) clock. Nothing is called back from inside a request.
// Ordering: events are delivered in the order they became due; an event that becomes due
// while update() is dispatching waits for the next update(), so a handler that reloads
// at once cannot spin inside one frame.
// Lifetime: see ad_objects.h. The SDK outlives nothing it hands out: calls on an ad
// object after its SDK is gone do nothing.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/ads/ad_objects.h"
#include "platform/services/ads/ads_types.h"
#include "platform/services/ads/mediation_network.h"

namespace bv::ads {

using InitializationCallback = std::function<void(const InitializationStatus&)>;
// Exactly one of ad / error is set.
using RewardedInterstitialLoadCallback =
    std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
using AppOpenLoadCallback =
    std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // Starts the SDK; the callback receives the adapter report once.
  virtual PendingCallback initialize(InitializationCallback onComplete) = 0;

  // Asks the SDK to pause the app while a full-screen ad is on screen, on platforms
  // where showing one does not already send the app to the background.
  virtual void setPauseAppDuringFullScreenAd(bool pause) = 0;

  [[nodiscard]] virtual std::shared_ptr<InterstitialAd> createInterstitial(
      const std::string& adUnitId) = 0;
  [[nodiscard]] virtual std::shared_ptr<RewardedVideoAd> createRewardedVideo(
      const std::string& adUnitId) = 0;
  // The callback reports once: the loaded ad, or the load error.
  virtual PendingCallback loadRewardedInterstitial(const std::string& adUnitId,
                                                   const AdRequest& request,
                                                   RewardedInterstitialLoadCallback onLoaded) = 0;
  virtual PendingCallback loadAppOpen(const std::string& adUnitId,
                                      ScreenOrientation orientation, const AdRequest& request,
                                      AppOpenLoadCallback onLoaded) = 0;
  [[nodiscard]] virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId,
                                                                 AdSize size,
                                                                 AdPosition position) = 0;

  // The consent interface of a mediation network, or nullptr when that network is absent.
  [[nodiscard]] virtual MediationNetwork* network(const std::string& name) = 0;

  // Delivers every event due by realNowSeconds. Time never runs backwards: an earlier
  // value than the last one is treated as no time passing.
  virtual void update(double realNowSeconds) = 0;
};

}  // namespace bv::ads
