#pragma once
// Fixtures for the start-up, remote-configuration and cross-promotion tests: a runtime on
// the simulated ads SDK (networks that take consent signals, no latency), a recording
// analytics service and the fake remote configuration, and waits for worker
// continuations.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/core/runtime.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"
#include "services/cloud_services.h"
#include "services/game_services.h"

namespace bv::test {

// Worker continuations need no frames: wait for them on the wall clock (2 s at most).
inline bool waitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A folder under the system temp folder, removed with its contents.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("bv_startup_" + std::to_string(::getpid()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative) << text;
  }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path sourceDir() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(".");
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The four networks the consent step signals, all present in the simulated mediation.
inline ads::SimulatedAdsConfig consentNetworksConfig() {
  ads::SimulatedAdsConfig config;
  config.adapters = {{"AppLovin", ads::AdapterState::Ready}};
  config.networks = {"Vungle", "ironSource", "AppLovin", "FourthNetwork"};
  config.initDelaySeconds = 0.0;
  config.loadLatencySeconds = 0.0;
  return config;
}

class ServicesRuntimeTest : public ::testing::Test {
 protected:
  explicit ServicesRuntimeTest(RuntimeOptions options = {})
      : runtime_(std::make_unique<Runtime>(std::move(options))) {
    sdk = &game().useSimulatedAds(consentNetworksConfig());
    auto recorder = std::make_unique<services::RecordingAnalytics>();
    analytics = recorder.get();
    game().setAnalytics(std::move(recorder));
    remote = &cloud().useFakeRemoteConfig();
  }

  Runtime& runtime() { return *runtime_; }
  GameServices& game() { return runtime_->service<GameServices>(); }
  CloudServices& cloud() { return runtime_->service<CloudServices>(); }

  std::unique_ptr<Runtime> runtime_;
  ads::SimulatedAdsSdk* sdk = nullptr;
  services::RecordingAnalytics* analytics = nullptr;
  services::FakeRemoteConfig* remote = nullptr;
};

}  // namespace bv::test
