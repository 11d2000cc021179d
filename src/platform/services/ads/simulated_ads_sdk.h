#pragma once

// The local ads SDK: a mediation SDK simulated in-process, with configured adapters, fill
// per kind and identifier, real-time load latency, revenue reports and a viewer who
// watches, closes or fails each full-screen ad. Every request is traced through the log
// sink ("Ads SDK: load interstitial 'id' extras {npa=1}").
//
// Contract (in addition to AdsSdk's):
// - Revenue: a paid event follows the opening / presented event of every full-screen ad
//   (after the impression for app-open ads), and every successful banner load.
// - A full-screen showing: opening / presented and paid on the next update(); after
//   watchSeconds (Watch) or closeSeconds (Close) the reward (Watch, rewarded kinds) and
//   then closed / dismissed. Fail: failed to show / present on the next update(), nothing
//   else. The outcome is taken from the viewer when the show is accepted.
// - One full-screen ad at a time; a second show fails with "another ad is showing" and
//   does not use up the ad. A shown ad is used up: interstitials and rewarded videos
//   need a new load, rewarded interstitials and app-open ads a new object.
// - While a full-screen ad is on screen the app is in the background (see
//   setBackgroundSink) when the configuration says showing backgrounds the app or the
//   pause switch is on.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads/ads_sdk.h"
#include "platform/services/ads/simulated_ad_objects.h"
#include "platform/services/ads/simulated_ads_config.h"
#include "platform/services/ads/simulated_ads_core.h"
#include "platform/services/ads/simulated_mediation_network.h"

namespace bv::ads {

class SimulatedAdsSdk final : public AdsSdk {
 public:
  using LogSink = std::function<void(const std::string&)>;
  // Called from update() with true when a full-screen ad sends the app to the
  // background and false when the app is back; the engine turns these into its
  // application-pause notifications.
  using BackgroundSink = std::function<void(bool inBackground)>;

  explicit SimulatedAdsSdk(SimulatedAdsConfig config = {}, LogSink log = {});
  ~SimulatedAdsSdk() override;
  SimulatedAdsSdk(const SimulatedAdsSdk&) = delete;
  SimulatedAdsSdk& operator=(const SimulatedAdsSdk&) = delete;

  // AdsSdk
  PendingCallback initialize(InitializationCallback onComplete) override;
  void setPauseAppDuringFullScreenAd(bool pause) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedVideoAd> createRewardedVideo(const std::string& adUnitId) override;
  PendingCallback loadRewardedInterstitial(const std::string& adUnitId,
                                           const AdRequest& request,
                                           RewardedInterstitialLoadCallback onLoaded) override;
  PendingCallback loadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                              const AdRequest& request, AppOpenLoadCallback onLoaded) override;
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  MediationNetwork* network(const std::string& name) override;
  void update(double realNowSeconds) override;

  // Control (tests, scripts, the autopilot).
  [[nodiscard]] AdViewer& viewer() { return core_->viewer; }
  void setFill(AdKind kind, const std::string& adUnitId, bool fills);
  void setDefaultFill(AdKind kind, bool fills);
  void setFailAll(AdKind kind, bool failAll);
  void setLoadLatency(double seconds);
  void setWatchSeconds(double seconds);
  void setCloseSeconds(double seconds);
  void setInitDelay(double seconds);
  void setAdapters(std::vector<AdapterStatus> adapters);
  void setRevenue(AdKind kind, RevenueRule revenue);
  // Used for smart-banner, adaptive and top placements of banners created afterwards.
  void setScreenSizeDp(int width, int height);
  void setBackgroundSink(BackgroundSink sink);

  // Observation.
  [[nodiscard]] const SimulatedAdsConfig& config() const { return core_->config; }
  [[nodiscard]] double now() const { return core_->now; }
  [[nodiscard]] bool isFullScreenAdShowing() const { return core_->showingAd().has_value(); }
  [[nodiscard]] std::optional<ShowingAd> showingAd() const { return core_->showingAd(); }
  // The person presses the close button of the ad on screen (see SimulatedAdsCore).
  bool closeShowingAd() { return core_->closeShowing(); }
  [[nodiscard]] bool appInBackground() const { return core_->appInBackground(); }
  [[nodiscard]] bool pauseAppDuringFullScreenAd() const {
    return core_->pauseAppDuringFullScreenAd;
  }
  // Every load request so far, in order (banners, full-screen kinds, static loads).
  [[nodiscard]] const std::vector<RequestRecord>& requests() const { return core_->requests; }
  // Banners not destroyed and still referenced, in creation order.
  [[nodiscard]] std::vector<BannerState> banners() const;
  [[nodiscard]] const NetworkRecord* networkRecord(const std::string& name) const;

 private:
  [[nodiscard]] BannerState resolveBanner(const std::string& adUnitId, AdSize size,
                                          AdPosition position) const;

  std::shared_ptr<SimulatedAdsCore> core_;
  std::map<std::string, std::unique_ptr<SimulatedMediationNetwork>> networks_;
  mutable std::vector<std::weak_ptr<SimulatedBannerView>> banners_;
};

}  // namespace bv::ads
