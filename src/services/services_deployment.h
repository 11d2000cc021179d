#pragma once
// The deployment's settings for start-up, remote configuration and cross-promotion, as a
// runtime service filled by the composition root from data/config/deployment.json
// (docs/configuration.md). Components take a value from here when their own scene field
// is empty, so a scene can still override one address. Main thread only.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "services/cloud_services.h"

namespace bv {

// Names under which the ads SDK knows the mediation networks that get consent signals.
struct ConsentNetworkNames {
  std::string vungle = "Vungle";
  std::string ironSource = "ironSource";
  std::string appLovin = "AppLovin";
  std::string metaData = "FourthNetwork";  // reads "gdpr.consent" / "privacy.consent"
};

struct ServicesDeployment {
  std::string privacyPolicyLink;
  std::string defaultPrivacyPolicyLink;  // used when privacyPolicyLink is empty
  std::string termsLink;
  std::string catalogueKey;  // remote key holding the cross-promotion catalogue
  ConsentNetworkNames networks;
  CloudSettings cloud;

  // Reads the "links", "remoteConfig" and "consentNetworks" sections of the deployment
  // file; other top-level keys belong to other readers. Every key is optional; wrong types,
  // and unknown keys in "remoteConfig" and "consentNetworks", throw std::invalid_argument
  // naming the key ("links" is shared, so keys of other readers are left alone there).
  [[nodiscard]] static ServicesDeployment fromJson(const nlohmann::json& deployment);
};

}  // namespace bv
