#pragma once

// Shared state of one simulated SDK: clock, event queue, viewer, fill rules, the ad on
// screen. The SDK owns it; ad objects hold it weakly so they go quiet once it is gone.
// Internal to the simulated SDK.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads/ad_objects.h"
#include "platform/services/ads/ad_viewer.h"
#include "platform/services/ads/ads_event_queue.h"
#include "platform/services/ads/simulated_ads_config.h"

namespace bv::ads {

struct RequestRecord {
  AdKind kind = AdKind::Banner;
  std::string adUnitId;
  AdRequest request;
  std::optional<ScreenOrientation> orientation;  // app-open loads only
};

struct ShowingAd {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  double endsAt = 0.0;  // SDK time at which the viewer's choice ends the showing
};

// Error codes of the simulated SDK.
inline constexpr int kErrorNoFill = 3;
inline constexpr int kErrorInvalidRequest = 1;
inline constexpr int kErrorNotReady = 4;
inline constexpr int kErrorAlreadyShowing = 5;
inline constexpr int kErrorAlreadyUsed = 6;
inline constexpr int kErrorShowFailed = 7;

// Callbacks of one full-screen showing, supplied by the ad object. Each checks that its
// ad is still alive and not destroyed before calling a handler.
struct ShowSteps {
  std::function<void()> opened;    // opening / presented, impression, paid
  std::function<void()> rewarded;  // earned reward; empty for kinds without a reward
  std::function<void()> closed;    // closed / dismissed
  std::function<void(const AdError&)> failed;
};

class SimulatedAdsCore : public std::enable_shared_from_this<SimulatedAdsCore> {
 public:
  using LogSink = std::function<void(const std::string&)>;
  using BackgroundSink = std::function<void(bool inBackground)>;

  SimulatedAdsCore(SimulatedAdsConfig config, LogSink log);

  void log(const std::string& line) const;
  void post(double delaySeconds, std::function<void()> event);
  void update(double realNowSeconds);

  void record(AdKind kind, const std::string& adUnitId, const AdRequest& request,
              std::optional<ScreenOrientation> orientation = std::nullopt);
  [[nodiscard]] bool fills(AdKind kind, const std::string& adUnitId) const;
  [[nodiscard]] AdError noFill() const { return {kErrorNoFill, "No fill."}; }

  // Starts a showing: asks the viewer and schedules the steps. keepAlive holds the ad
  // until its closing step. A show refused because another ad is on screen reports
  // failed() and returns false; otherwise the viewer was asked and the ad is used up.
  bool show(AdKind kind, const std::string& adUnitId, std::shared_ptr<void> keepAlive,
            ShowSteps steps);
  // The ad on screen was destroyed: it leaves the screen without further events.
  void abandonShowing(const void* ad);
  // The person closes the ad on screen now (its close button): closed as a closed ad is,
  // without a reward. False when no ad is showing.
  bool closeShowing();

  void setBackgroundSink(BackgroundSink sink) { backgroundSink_ = std::move(sink); }
  [[nodiscard]] bool appInBackground() const { return inBackground_; }
  [[nodiscard]] std::optional<ShowingAd> showingAd() const;

  SimulatedAdsConfig config;
  AdViewer viewer;
  bool pauseAppDuringFullScreenAd = false;
  std::vector<RequestRecord> requests;
  double now = 0.0;

 private:
  struct Showing {
    AdKind kind;
    std::string adUnitId;
    std::shared_ptr<void> keepAlive;
    std::uint64_t token;
    double endsAt;
    std::shared_ptr<ShowSteps> steps;
  };

  [[nodiscard]] bool isCurrent(std::uint64_t token) const {
    return showing_ && showing_->token == token;
  }
  void setBackground(bool inBackground);
  void finishShowing(std::uint64_t token, ViewerOutcome outcome, const ShowSteps& steps);

  LogSink log_;
  BackgroundSink backgroundSink_;
  AdsEventQueue queue_;
  std::optional<Showing> showing_;
  std::uint64_t nextToken_ = 1;
  bool inBackground_ = false;
};

// Calls a handler slot through a copy, so the handler may reassign or clear its own slot.
template <typename Slot, typename... Args>
void fire(const Slot& slot, const Args&... args) {
  if (!slot) return;
  Slot copy = slot;
  copy(args...);
}

}  // namespace bv::ads
