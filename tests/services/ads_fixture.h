#pragma once
// A runtime with an ad mediation manager on the simulated SDK (no start-up delay, no load
// latency), a recording analytics service that is switched on, and a listener spy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "services/admob_mediation_manager.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"
#include "services/rewarded_video_listenrer.h"

namespace bv::test {

// Records the notifications it receives, in order.
class ListenerSpy : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(ListenerSpy, Behaviour)
 public:
  std::vector<std::string> calls;

  void RewardedVideoComplete() override { calls.push_back("RewardedVideoComplete"); }
  void RewardedInterstatialComplete() override { calls.push_back("RewardedInterstatialComplete"); }
  void RewardedVideoSkip() override { calls.push_back("RewardedVideoSkip"); }
  void RewardedInterstatiaSkip() override { calls.push_back("RewardedInterstatiaSkip"); }
};

// A screen that does not take part in the reward protocol.
class PlainScreen : public Behaviour {
  BV_COMPONENT(PlainScreen, Behaviour)
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    ads::SimulatedAdsConfig config;
    config.initDelaySeconds = 0.0;
    config.loadLatencySeconds = 0.0;
    sdk = &services.useSimulatedAds(config);
    auto recorder = std::make_unique<services::RecordingAnalytics>();
    analytics = recorder.get();
    services.setAnalytics(std::move(recorder));
    CustomAnalytics::setFireBaseOkToUse(runtime);

    GameObject& object = runtime.createObject("AdsManager");
    manager = object.addComponent<AdmobMediationManager>();
    manager->BannerID = {"banner-0"};
    manager->BigBannerID = {"big-0"};
    manager->InterestitialID = {"inter-0"};
    manager->RewardedID = {"video-0"};
    manager->RewardedInterstatialID = {"rewinter-0"};
    manager->AppOpenID = {"open-0"};
    manager->AdaptiveBannerIds = {"adaptive-0"};
    manager->LoadingScreen = &child(object, "LoadingScreen");
    manager->TopBannerScreen = &child(object, "TopBannerScreen");
    manager->NoRewardedCanves = &child(object, "NoRewardedCanves");
    manager->TestAdsWarrning = &child(object, "TestAdsWarrning");
  }

  GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& o = runtime.createObject(name, &parent.transform());
    o.setActive(false);
    return o;
  }

  // Starts the manager and lets the start-up report and the first loads arrive.
  void start(bool consent = true) {
    manager->InitilaizeAds(consent);
    runtime.advanceFrames(3);
  }

  // Load requests of one kind since the start of the test, by identifier.
  std::vector<std::string> requested(ads::AdKind kind) const {
    std::vector<std::string> ids;
    for (const auto& r : sdk->requests()) {
      if (r.kind == kind) ids.push_back(r.adUnitId);
    }
    return ids;
  }

  // Live banners with this identifier prefix.
  std::vector<ads::BannerState> banners(const std::string& prefix) const {
    std::vector<ads::BannerState> found;
    for (const auto& b : sdk->banners()) {
      if (b.adUnitId.rfind(prefix, 0) == 0) found.push_back(b);
    }
    return found;
  }

  ListenerSpy& spy(const std::string& name = "Screen") {
    return *runtime.createObject(name).addComponent<ListenerSpy>();
  }

  size_t logged(const std::string& fragment) { return runtime.log().count(fragment); }

  Runtime runtime;
  GameServices& services = runtime.service<GameServices>();
  ads::SimulatedAdsSdk* sdk = nullptr;
  services::RecordingAnalytics* analytics = nullptr;
  AdmobMediationManager* manager = nullptr;
};

}  // namespace bv::test
