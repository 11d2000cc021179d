/*
 * Concrete ads that implement the interfaces of ad_objects.h on top of a shared SimulatedAdsCore.
 * One template covers the two full-screen kinds that can be loaded and shown repeatedly until
 * destroyed; the two one-shot kinds go from unused to used and stay there; the banner keeps its
 * load state and its hidden flag side by side. The objects must be owned by a shared_ptr, because
 * load() and the full-screen show() take references to the object itself.
 */
#pragma once

// Ad objects of the simulated SDK. Created only by SimulatedAdsSdk.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/ads/ad_objects.h"
#include "platform/services/ads/simulated_ads_core.h"

namespace bv::ads {

// Geometry and state of a banner as the user would see it.
struct BannerState {
  std::string adUnitId;
  AdSize::Type sizeType = AdSize::Type::SmartBanner;
  // A load with width or height at zero or below fails as an invalid size.
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool loaded = false;
  // Meaningful only in the copy returned by SimulatedBannerView::state().
  bool visible = false;
};

// Interstitial and rewarded video: one implementation; the kind names the ad in the log
// and decides whether a showing rewards.
template <typename Interface, AdKind Kind>
class SimulatedFullScreenAd final
    : public Interface,
      public std::enable_shared_from_this<SimulatedFullScreenAd<Interface, Kind>> {
 public:
  SimulatedFullScreenAd(std::weak_ptr<SimulatedAdsCore> core, std::string adUnitId);

  const std::string& adUnitId() const override { return adUnitId_; }
  void load(const AdRequest& request) override;
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  void show() override;
  void destroy() override;

 private:
  // Weak, so an ad held by the game does not keep the core alive; without the core, load() and
  // show() do nothing.
  std::weak_ptr<SimulatedAdsCore> core_;
  std::string adUnitId_;
  // Number of the latest load(); results carrying another number are ignored.
  std::uint64_t loadGeneration_ = 0;
  // Set by a filled load; cleared by a new load(), a started showing or destroy().
  bool loaded_ = false;
  bool destroyed_ = false;
};

using SimulatedInterstitialAd = SimulatedFullScreenAd<InterstitialAd, AdKind::Interstitial>;
using SimulatedRewardedVideoAd = SimulatedFullScreenAd<RewardedVideoAd, AdKind::RewardedVideo>;
extern template class SimulatedFullScreenAd<InterstitialAd, AdKind::Interstitial>;
extern template class SimulatedFullScreenAd<RewardedVideoAd, AdKind::RewardedVideo>;

class SimulatedRewardedInterstitialAd final
    : public RewardedInterstitialAd,
      public std::enable_shared_from_this<SimulatedRewardedInterstitialAd> {
 public:
  SimulatedRewardedInterstitialAd(std::weak_ptr<SimulatedAdsCore> core, std::string adUnitId);

  const std::string& adUnitId() const override { return adUnitId_; }
  void show(RewardHandler onUserEarnedReward) override;

 private:
  std::weak_ptr<SimulatedAdsCore> core_;
  std::string adUnitId_;
  // Empty until a showing starts, then holds the handler given for that showing.
  RewardHandler onReward_;
  // Never cleared once a showing has started, so later calls to show() are refused.
  bool used_ = false;
};

class SimulatedAppOpenAd final : public AppOpenAd,
                                 public std::enable_shared_from_this<SimulatedAppOpenAd> {
 public:
  SimulatedAppOpenAd(std::weak_ptr<SimulatedAdsCore> core, std::string adUnitId);

  const std::string& adUnitId() const override { return adUnitId_; }
  void show() override;

 private:
  std::weak_ptr<SimulatedAdsCore> core_;
  std::string adUnitId_;
  bool used_ = false;
};

class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
 public:
  // state carries the resolved geometry; loaded and visible start false.
  SimulatedBannerView(std::weak_ptr<SimulatedAdsCore> core, BannerState state);

  const std::string& adUnitId() const override { return state_.adUnitId; }
  void load(const AdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;

  [[nodiscard]] bool destroyed() const { return destroyed_; }
  [[nodiscard]] BannerState state() const;

 private:
  std::weak_ptr<SimulatedAdsCore> core_;
  BannerState state_;
  std::uint64_t loadGeneration_ = 0;
  // Separate from the load state, so hide() called before a load finishes still holds when the ad
  // arrives.
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace bv::ads
