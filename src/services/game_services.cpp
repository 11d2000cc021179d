/*
 * Owns the ads SDK, device and analytics objects behind one subsystem and pumps the SDK every
 * frame. The constructor fills all three slots and the setters ignore null, so input() and the
 * accessors can dereference them unchecked.
 */
#include "services/game_services.h"

#include "platform/core/runtime.h"

namespace bv {

namespace {

device::DeviceConfig headlessDevice() {
  device::DeviceConfig config;
  config.desktop = device::DesktopMode::Off;  // a stand-in never starts programs
  return config;
}

}  // namespace

GameServices::GameServices(Runtime& runtime)
    : runtime_(runtime), analytics_(std::make_unique<services::RecordingAnalytics>()) {
  useDevice(headlessDevice());
  useSimulatedAds();
}

GameServices::~GameServices() = default;

// Recomputes simulated_ on every install: it becomes null for another kind of SDK and never points
// at the one just replaced.
void GameServices::setAdsSdk(std::unique_ptr<ads::AdsSdk> sdk) {
  if (!sdk) return;
  ads_ = std::move(sdk);
  simulated_ = dynamic_cast<ads::SimulatedAdsSdk*>(ads_.get());
}

ads::SimulatedAdsSdk& GameServices::useSimulatedAds(ads::SimulatedAdsConfig config) {
  Log& log = runtime_.log();
  auto sdk = std::make_unique<ads::SimulatedAdsSdk>(
      std::move(config), [&log](const std::string& line) { log.info(line); });
  // The sink captures the runtime rather than this object, as it needs nothing else from here.
  Runtime& runtime = runtime_;
  sdk->setBackgroundSink([&runtime](bool inBackground) {
    runtime.setApplicationPaused(inBackground);
  });
  ads::SimulatedAdsSdk& result = *sdk;
  setAdsSdk(std::move(sdk));
  return result;
}

void GameServices::setDevice(std::unique_ptr<device::Device> device) {
  if (device) device_ = std::move(device);
}

device::Device& GameServices::useDevice(device::DeviceConfig config) {
  Log& log = runtime_.log();
  device_ = std::make_unique<device::Device>(
      std::move(config), [&log](device::LogLevel level, const std::string& line) {
        // Levels other than Warning all go to the log as info.
        if (level == device::LogLevel::Warning) {
          log.warning(line);
        } else {
          log.info(line);
        }
      },
      urlSpawner_);
  return *device_;
}

void GameServices::setAnalytics(std::unique_ptr<services::Analytics> analytics) {
  if (analytics) analytics_ = std::move(analytics);
}

void GameServices::input() { ads_->update(runtime_.time().realSeconds()); }

}  // namespace bv
