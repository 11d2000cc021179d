/*
 * Runs full-screen showings on a clock that moves only through update(). show() takes the viewer's
 * outcome and posts the opening and ending steps to the queue, which update() later runs. A token
 * ties those steps to one showing, so steps left over from a showing that ended early do nothing.
 * The background state follows the showing and reaches the sink only when it changes.
 */
#include "platform/services/ads/simulated_ads_core.h"

#include <algorithm>

namespace bv::ads {

SimulatedAdsCore::SimulatedAdsCore(SimulatedAdsConfig configIn, LogSink log)
    : config(std::move(configIn)), viewer(config.viewerDefault), log_(std::move(log)) {}

void SimulatedAdsCore::log(const std::string& line) const {
  if (log_) log_("Ads SDK: " + line);
}

void SimulatedAdsCore::post(double delaySeconds, std::function<void()> event) {
  queue_.post(now + std::max(0.0, delaySeconds), std::move(event));
}

void SimulatedAdsCore::update(double realNowSeconds) {
  // An earlier time leaves the clock where it is, so due times already posted stay valid.
  now = std::max(now, realNowSeconds);
  queue_.run(now);
}

void SimulatedAdsCore::record(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                              std::optional<ScreenOrientation> orientation) {
  requests.push_back({kind, adUnitId, request, orientation});
}

bool SimulatedAdsCore::fills(AdKind kind, const std::string& adUnitId) const {
  const FillRule& rule = config.fillFor(kind);
  // failAll beats byId, which beats the default: with fill true and byId {"a": false}, "a" gets no
  // ad and "b" does.
  if (rule.failAll) return false;
  const auto it = rule.byId.find(adUnitId);
  return it != rule.byId.end() ? it->second : rule.fill;
}

std::optional<ShowingAd> SimulatedAdsCore::showingAd() const {
  if (!showing_) return std::nullopt;
  return ShowingAd{showing_->kind, showing_->adUnitId, showing_->endsAt};
}

void SimulatedAdsCore::setBackground(bool inBackground) {
  // Only entering the background is blocked, so the app can still come back if the pause switch is
  // turned off during an ad.
  if (!config.fullScreenAdBackgroundsApp && !pauseAppDuringFullScreenAd && inBackground) return;
  if (inBackground_ == inBackground) return;
  inBackground_ = inBackground;
  fire(backgroundSink_, inBackground);
}

bool SimulatedAdsCore::show(AdKind kind, const std::string& adUnitId,
                            std::shared_ptr<void> keepAlive, ShowSteps steps) {
  if (showing_) {
    log(std::string("show ") + displayName(kind) + " '" + adUnitId +
        "' refused: another full-screen ad is showing");
    post(0.0, [failed = steps.failed] {
      failed({kErrorAlreadyShowing, "Another full-screen ad is already showing."});
    });
    return false;
  }
  // Taken after the refusal above, so a refused show leaves the queued outcomes untouched.
  const ViewerOutcome outcome = viewer.takeNext();
  log(std::string("show ") + displayName(kind) + " '" + adUnitId + "' viewer " +
      toString(outcome));
  if (outcome == ViewerOutcome::Fail) {
    post(0.0, [failed = steps.failed] { failed({kErrorShowFailed, "The ad failed to show."}); });
    return true;
  }
  const std::uint64_t token = nextToken_++;
  const double duration =
      outcome == ViewerOutcome::Watch ? config.watchSeconds : config.closeSeconds;
  auto shared = std::make_shared<ShowSteps>(std::move(steps));
  // With now at 10 and closeSeconds at 0.5, a Close showing gets endsAt 10.5.
  showing_ = Showing{kind, adUnitId, std::move(keepAlive), token, now + duration, shared};
  post(0.0, [this, token, opened = shared->opened] {
    if (!isCurrent(token)) return;
    setBackground(true);
    opened();
  });
  // Posted after the opening step, so even with a zero duration the ad opens before it ends.
  post(duration, [this, token, outcome, shared] { finishShowing(token, outcome, *shared); });
  return true;
}

void SimulatedAdsCore::finishShowing(std::uint64_t token, ViewerOutcome outcome,
                                     const ShowSteps& steps) {
  if (!isCurrent(token)) return;
  if (outcome == ViewerOutcome::Watch && steps.rewarded) {
    steps.rewarded();
    // The reward handler may have destroyed the ad; then it closes silently.
    if (!isCurrent(token)) return;
  }
  // Off screen before the closed handler runs, so the handler may show the next ad.
  const std::shared_ptr<void> keepAlive = std::move(showing_->keepAlive);
  showing_.reset();
  steps.closed();
  // If the closed handler has started another ad, the app stays in the background without a false
  // and true flicker.
  if (!showing_) setBackground(false);
}

bool SimulatedAdsCore::closeShowing() {
  if (!showing_) return false;
  log(std::string("close ") + displayName(showing_->kind) + " '" + showing_->adUnitId + "' by its close button");
  const std::shared_ptr<ShowSteps> steps = showing_->steps;
  // The end event posted by show() stays queued, but finds its token outdated and returns.
  finishShowing(showing_->token, ViewerOutcome::Close, *steps);
  return true;
}

void SimulatedAdsCore::abandonShowing(const void* ad) {
  if (!showing_ || showing_->keepAlive.get() != ad) return;
  showing_.reset();
  // Deferred to the queue, so an ad shown before it runs keeps the app in the background.
  post(0.0, [this] {
    if (!showing_) setBackground(false);
  });
}

}  // namespace bv::ads
