/*
 * Turns the deployment's JSON into installed services in two passes. The first checks the
 * top-level keys and parses each section into a local value, throwing on bad input; the second
 * hands those values to GameServices, the runtime and installCloudServices. Nothing in the runtime
 * is touched until the first pass has succeeded.
 */
#include "services/deployment_setup.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/device/device_config.h"
#include "platform/services/ads/simulated_ads_config.h"
#include "platform/services/analytics.h"
#include "services/ad_unit_ids.h"
#include "services/cloud_services.h"
#include "services/game_services.h"
#include "services/services_deployment.h"

namespace bv {

namespace {

// Returns a reference into root or to none, so both must outlive the result.
const nlohmann::json& section(const nlohmann::json& root, const char* key, const nlohmann::json& none) {
  auto it = root.find(key);
  return it == root.end() ? none : *it;
}

// A missing or null section gives an empty endpoint. Anything else must be an object whose sole
// permitted key is uploadEndpoint: {"url": "x"} throws "analytics.url: unknown key".
std::string analyticsEndpoint(const nlohmann::json& analytics) {
  std::string endpoint;
  if (analytics.is_null()) return endpoint;
  if (!analytics.is_object()) throw std::invalid_argument("analytics: expected an object");
  for (const auto& [key, value] : analytics.items()) {
    if (key != "uploadEndpoint") throw std::invalid_argument("analytics." + key + ": unknown key");
    if (!value.is_string()) throw std::invalid_argument("analytics.uploadEndpoint: expected a string");
    endpoint = value.get<std::string>();
  }
  return endpoint;
}

}  // namespace

void installDeployment(Runtime& runtime, const nlohmann::json& deployment,
                       const std::filesystem::path& dataDir) {
  if (!deployment.is_object()) throw std::invalid_argument("deployment: expected an object");
  // Rejects unknown names up front, so a misspelt section is reported instead of silently falling
  // back to defaults.
  for (const auto& [key, value] : deployment.items()) {
    static const char* const known[] = {"device",    "simulatedAds", "adUnits",        "analytics",
                                        "links",     "remoteConfig", "consentNetworks"};
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) throw std::invalid_argument(key + ": unknown key");
  }
  // Both must stay alive while the references returned below are in use. A section that is absent
  // or null is parsed as an empty object.
  const nlohmann::json none;
  const nlohmann::json empty = nlohmann::json::object();
  auto object = [&](const char* key) -> const nlohmann::json& {
    const nlohmann::json& found = section(deployment, key, none);
    return found.is_null() ? empty : found;
  };

  // Everything is parsed first, so a bad file installs nothing.
  const device::DeviceConfig device = device::DeviceConfig::fromJson(object("device"));
  const ads::SimulatedAdsConfig ads = ads::SimulatedAdsConfig::fromJson(object("simulatedAds"));
  const AdUnitIds adUnits = AdUnitIds::fromJson(object("adUnits"));
  const std::string upload = analyticsEndpoint(section(deployment, "analytics", none));
  // Takes the whole document because its settings are spread over several top-level sections.
  const ServicesDeployment services = ServicesDeployment::fromJson(deployment);

  GameServices& game = runtime.service<GameServices>();
  game.useDevice(device);
  game.useSimulatedAds(ads);
  runtime.setService(std::make_unique<AdUnitIds>(adUnits));
  services::AnalyticsSettings analytics;
  analytics.eventsFile = dataDir / "analytics.jsonl";
  analytics.uploadEndpoint = upload;
  // The log outlives the services and takes lines from any thread.
  Log& log = runtime.log();
  analytics.trace = [&log](const std::string& notice) { log.warning("analytics: " + notice); };
  game.setAnalytics(std::make_unique<services::FileAnalytics>(analytics));
  runtime.setService(std::make_unique<ServicesDeployment>(services));
  // Uses the cloud settings of the local copy, which remains valid after the service received its
  // own.
  installCloudServices(runtime, services.cloud, dataDir);
}

}  // namespace bv
