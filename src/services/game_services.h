#pragma once
// The platform objects the game's components reach at run time, as one runtime service.
// Each starts as a local stand-in (the simulated ads SDK, a headless device, an analytics
// recorder); the composition root installs the configured ones before the first scene
// loads. Components ask `runtime().service<GameServices>()` and never keep their own.
//
// Each frame, in the input phase, the installed ads SDK is pumped with the real clock, so
// every ad event reaches the game on the main thread before the behaviours' update.
// Lifetime: scene objects are torn down before the runtime's services, so components may
// use these services from onDestroy.

#include <memory>

#include "platform/core/subsystem.h"
#include "platform/device/device.h"
#include "platform/services/ads/ads_sdk.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "platform/services/analytics.h"

namespace bv {

class Runtime;

class GameServices : public Subsystem {
 public:
  explicit GameServices(Runtime& runtime);
  ~GameServices() override;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // ---- ads SDK
  [[nodiscard]] ads::AdsSdk& ads() { return *ads_; }
  // Installs any SDK. The caller turns its background reports into pause notifications.
  void setAdsSdk(std::unique_ptr<ads::AdsSdk> sdk);
  // Installs a simulated SDK whose requests are traced to the runtime's log and whose
  // full-screen ads send the application to the background and back
  // (Runtime::setApplicationPaused), as on a phone.
  ads::SimulatedAdsSdk& useSimulatedAds(ads::SimulatedAdsConfig config = {});
  // The installed SDK when it is the simulated one, else null.
  [[nodiscard]] ads::SimulatedAdsSdk* simulatedAds() { return simulated_; }

  // ---- device
  [[nodiscard]] device::Device& device() { return *device_; }
  // Installs a device whose log lines go nowhere; useDevice traces to the runtime's log.
  void setDevice(std::unique_ptr<device::Device> device);
  device::Device& useDevice(device::DeviceConfig config);
  // How the devices useDevice makes start the address opener (default: a child process).
  void setUrlSpawner(device::Spawner spawner) { urlSpawner_ = std::move(spawner); }

  // ---- analytics
  [[nodiscard]] services::Analytics& analytics() { return *analytics_; }
  void setAnalytics(std::unique_ptr<services::Analytics> analytics);

  // Subsystem
  int order() const override { return -100; }
  void input() override;

 private:
  Runtime& runtime_;
  std::unique_ptr<device::Device> device_;
  device::Spawner urlSpawner_;
  std::unique_ptr<services::Analytics> analytics_;
  std::unique_ptr<ads::AdsSdk> ads_;
  ads::SimulatedAdsSdk* simulated_ = nullptr;
};

}  // namespace bv
