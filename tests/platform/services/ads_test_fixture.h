/*
 * Gives the ads tests an SDK with short, fixed delays and the means to observe it. Time moves when
 * a test calls advance(), which passes the new time to the SDK's update so that due callbacks run.
 * The spy functions turn callbacks into lines of text in one shared list, so a test can compare
 * the order of events across handlers. Log lines are kept apart from events.
 */
#pragma once

// Shared fixture for the simulated ads SDK tests: a recording log, an event spy and a
// real-time clock advanced by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads/simulated_ads_sdk.h"

namespace bv::ads::testing {

// Watch and close times differ so that tests can tell the two outcomes apart by when they end.
// Several tests repeat these numbers in their own steps, so a change here affects them.
inline SimulatedAdsConfig quietConfig() {
  SimulatedAdsConfig config;
  config.initDelaySeconds = 0.25;
  config.loadLatencySeconds = 0.5;
  config.watchSeconds = 1.0;
  config.closeSeconds = 0.5;
  return config;
}

class AdsFixture : public ::testing::Test {
 protected:
  explicit AdsFixture(SimulatedAdsConfig config = quietConfig())
      : sdk(std::move(config), [this](const std::string& line) { log.push_back(line); }) {}

  // The SDK receives the total time, not the step. A step of 0 still runs an update and delivers
  // whatever is already due.
  void advance(double seconds) {
    clock += seconds;
    sdk.update(clock);
  }

  std::function<void()> spy(const std::string& name) {
    // The name is copied because the returned function outlives the argument.
    return [this, name] { events.push_back(name); };
  }
  std::function<void(const AdError&)> errorSpy(const std::string& name) {
    return [this, name](const AdError& error) { events.push_back(name + ": " + error.message); };
  }
  std::function<void(const AdValue&)> paidSpy() {
    return [this](const AdValue& value) {
      // A value of 1000 in USD becomes "paid 1000 USD"; tests compare this text exactly.
      events.push_back("paid " + std::to_string(value.value) + " " + value.currencyCode);
    };
  }
  std::function<void(const Reward&)> rewardSpy() {
    return [this](const Reward&) { events.push_back("reward"); };
  }

  bool logged(const std::string& text) const {
    for (const auto& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Loads one ad of any kind for adUnitId and reports the outcome through onResult.
  // Keeps the ad alive in `held`.
  void loadAny(AdKind kind, const std::string& adUnitId, std::function<void(bool)> onResult) {
    switch (kind) {
      case AdKind::Interstitial: {
        auto ad = sdk.createInterstitial(adUnitId);
        // Handlers are set before load() so that no result can be missed, and each keeps its own
        // copy of onResult for the later call.
        ad->onAdLoaded = [onResult] { onResult(true); };
        ad->onAdFailedToLoad = [onResult](const AdError&) { onResult(false); };
        ad->load({});
        held.push_back(ad);
        break;
      }
      case AdKind::RewardedVideo: {
        auto ad = sdk.createRewardedVideo(adUnitId);
        ad->onAdLoaded = [onResult] { onResult(true); };
        ad->onAdFailedToLoad = [onResult](const AdError&) { onResult(false); };
        ad->load({});
        held.push_back(ad);
        break;
      }
      case AdKind::RewardedInterstitial:
        sdk.loadRewardedInterstitial(
            adUnitId, {}, [this, onResult](std::shared_ptr<RewardedInterstitialAd> ad,
                                           const AdError* error) {
              // On failure a null pointer may be stored here, which does no harm as the list
              // merely keeps ads alive.
              held.push_back(ad);
              onResult(ad != nullptr && error == nullptr);
            });
        break;
      case AdKind::AppOpen:
        sdk.loadAppOpen(adUnitId, ScreenOrientation::LandscapeLeft, {},
                        [this, onResult](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                          held.push_back(ad);
                          onResult(ad != nullptr && error == nullptr);
                        });
        break;
      case AdKind::Banner: {
        auto banner = sdk.createBanner(adUnitId, AdSize::smartBanner(), AdPosition::top());
        banner->onAdLoaded = [onResult] { onResult(true); };
        banner->onAdFailedToLoad = [onResult](const AdError&) { onResult(false); };
        banner->load({});
        held.push_back(banner);
        break;
      }
    }
  }

  std::vector<std::string> log;
  std::vector<std::string> events;
  // A shared_ptr<void> can hold ads of different types and still destroys each one correctly.
  std::vector<std::shared_ptr<void>> held;
  double clock = 0.0;
  // Declared last, so the log its callback writes to is built before it and destroyed after it.
  SimulatedAdsSdk sdk;
};

}  // namespace bv::ads::testing
