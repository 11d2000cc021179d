/*
 * Runs the player with a front end attached. runPlayer is given a callback that opens the window,
 * connects the ad card and the script hooks, and returns a presenter that owns the front end. The
 * presenter pumps events before a frame and draws after it. If no window opens, the callback
 * returns null, and the status tells a failed run from a headless one.
 */
#include "app/windowed_player.h"

#include <iostream>

#include "app/headless_player.h"
#include "frontend/frontend.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "services/game_services.h"

namespace bv::app {

namespace {

class WindowPresenter final : public FramePresenter {
 public:
  WindowPresenter(std::unique_ptr<frontend::Frontend> frontend, std::optional<std::filesystem::path> shot)
      : frontend_(std::move(frontend)), shot_(std::move(shot)) {}

  frontend::Frontend& frontend() { return *frontend_; }
  bool beforeFrame() override { return frontend_->pumpEvents(); }
  void afterFrame() override { frontend_->drawFrame(); }
  int finish() override {
    // The shot from the options is taken once, when the presenter finishes; a failed one gives
    // status 1.
    if (!shot_) return 0;
    std::string error = frontend_->screenshot(*shot_);
    if (error.empty()) return 0;
    std::cerr << "brumvale: " << error << "\n";
    return 1;
  }

 private:
  std::unique_ptr<frontend::Frontend> frontend_;
  std::optional<std::filesystem::path> shot_;
};

// The simulated ads SDK's full-screen ad is drawn as an ad card; its close button closes it.
void connectAdCard(Runtime& runtime, frontend::Frontend& window) {
  // Both callbacks keep this raw pointer, so the SDK must live as long as the window can call
  // them. The showing ad is asked for afresh on each call, and the time left is worked out from
  // it: an end at 30 with the clock at 12 leaves 18.
  ads::SimulatedAdsSdk* sdk = runtime.service<GameServices>().simulatedAds();
  if (!sdk) return;
  window.setFullScreenAd(
      [sdk]() -> std::optional<frontend::FullScreenAd> {
        std::optional<ads::ShowingAd> showing = sdk->showingAd();
        if (!showing) return std::nullopt;
        const bool rewarded = showing->kind == ads::AdKind::RewardedVideo ||
                              showing->kind == ads::AdKind::RewardedInterstitial;
        return frontend::FullScreenAd{ads::displayName(showing->kind), showing->endsAt - sdk->now(), rewarded};
      },
      [sdk] { sdk->closeShowingAd(); });
}

}  // namespace

int runWindowed(const Options& options) {
  return runPlayer(options, [&options](Runtime& runtime, ScriptHooks& hooks, int& status)
                                -> std::unique_ptr<FramePresenter> {
    frontend::FrontendOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.drawOnDemand = options.drawOnDemand;
    std::string error;
    auto frontend = frontend::Frontend::open(runtime, window, error);
    if (!frontend) {
      // Asked for, a window that cannot open fails the run; chosen by default, the run goes
      // on headless.
      if (options.window.value_or(false)) {
        // An unset option counts as not asked for. In that case status is left alone, and only the
        // null presenter is handed back.
        std::cerr << "brumvale: cannot open a window: " << error << "\n";
        status = 2;
      } else {
        runtime.log().warning("No window (" + error + "): running headless");
      }
      return nullptr;
    }
    frontend::Frontend& shown = *frontend;
    connectAdCard(runtime, shown);
    // The script command `screenshot FILE` writes what the window shows at that point.
    hooks.screenshot = [&shown](const std::string& file) { return shown.screenshot(file); };
    // Findings are joined into one error text: 'a' and 'b' on screen Shop return 'Shop: a; b'.
    // With no findings the text stays empty, which the hook's caller reads as a pass.
    hooks.audit = [&shown, &runtime](const std::string& name) {
      std::vector<std::string> findings = shown.audit();
      std::string all;
      for (const std::string& finding : findings) all += (all.empty() ? "" : "; ") + finding;
      runtime.log().info("Script: audit " + name + (findings.empty() ? ": passed" : ": " + std::to_string(findings.size()) + " findings"));
      return all.empty() ? all : name + ": " + all;
    };
    // Moving the pointer does not move the front end itself, so the reference held by the hooks
    // and the ad card stays valid for as long as the presenter lives.
    return std::make_unique<WindowPresenter>(std::move(frontend), options.screenshot);
  });
}

}  // namespace bv::app
