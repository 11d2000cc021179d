#pragma once
// Installs everything data/config/deployment.json describes (keys in
// docs/configuration.md) into a runtime, before its first scene loads:
//   "device"          -> GameServices::useDevice (DeviceConfig::fromJson)
//   "simulatedAds"    -> GameServices::useSimulatedAds (SimulatedAdsConfig::fromJson)
//   "adUnits"         -> the AdUnitIds service
//   "analytics"       -> GameServices::setAnalytics: events in <dataDir>/analytics.jsonl
//   "links", "remoteConfig", "consentNetworks" -> the ServicesDeployment service, and
//                        installCloudServices (remote configuration, dependency check,
//                        texture downloads)
// Unknown top-level keys and malformed sections throw std::invalid_argument naming the
// key; nothing is installed then. Main thread.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace bv {

class Runtime;

void installDeployment(Runtime& runtime, const nlohmann::json& deployment,
                       const std::filesystem::path& dataDir);

}  // namespace bv
