/*
 * Starts the services on two paths that carry the same consent answer. The dependency check
 * continues in a callback that captures the worker links, the log and the answer, but not the
 * runtime. Meanwhile the calling thread signals the ad networks and then starts the ads.
 */
#include "services/sdk_startup.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/runtime.h"
#include "services/admob_mediation_manager.h"
#include "services/cloud_services.h"
#include "services/game_services.h"
#include "services/remote_values.h"
#include "services/service_statics.h"
#include "services/services_deployment.h"

namespace bv {

namespace {

constexpr const char* kVungleConsentMessageVersion = "1.0.0";

// A network that is not found is skipped. The "do not sell" signals are the inverse of consent:
// with consent true, ironSource gets "false" and AppLovin gets setDoNotSell(false).
void sendConsentSignals(ads::AdsSdk& sdk, const ConsentNetworkNames& names, bool consent) {
  if (auto* vungle = sdk.network(names.vungle)) {
    vungle->setConsentStatus(consent ? ads::ConsentStatus::Accepted : ads::ConsentStatus::Denied,
                             kVungleConsentMessageVersion);
  }
  if (auto* ironSource = sdk.network(names.ironSource)) {
    ironSource->setMetaData("do_not_sell", consent ? "false" : "true");
  }
  if (auto* appLovin = sdk.network(names.appLovin)) appLovin->setHasUserConsent(consent);
  if (auto* ironSource = sdk.network(names.ironSource)) ironSource->setConsent(consent);
  if (auto* appLovin = sdk.network(names.appLovin)) appLovin->setDoNotSell(!consent);
  if (auto* metaData = sdk.network(names.metaData)) {
    metaData->setConsentMetaData("gdpr.consent", consent);
    metaData->setConsentMetaData("privacy.consent", consent);
  }
}

}  // namespace

void InitilizedSDKs(Runtime& runtime, bool consent) {
  CloudServices& cloud = runtime.service<CloudServices>();
  std::shared_ptr<WorkerLinks> links = runtime.service<ServiceStatics>().links;
  // The log outlives the services, and the check's owner waits for a running check.
  Log* log = &runtime.log();
  cloud.dependencyCheck().checkAndFixAsync([links, log, consent](int status) {
    if (status != 0) {
      log->error("Could not resolve all Firebase dependencies: " + std::to_string(status));
      return;
    }
    // Held across Initialize so the component cannot unlink and be destroyed midway. Initialize
    // locks the same mutex again, which works because it is recursive.
    std::lock_guard lock(links->mutex);
    if (links->remoteValues) links->remoteValues->Initialize();
    // Depends on consent alone, not on a linked RemoteValues. Without consent the flag is left as
    // it was, although the remote configuration is still initialised.
    if (consent) links->IsFireBaseOkToUse.store(true, std::memory_order_release);
  });

  const auto* deployment = runtime.findService<ServicesDeployment>();
  const ConsentNetworkNames names = deployment ? deployment->networks : ConsentNetworkNames{};
  ads::AdsSdk& sdk = runtime.service<GameServices>().ads();
  // Sent before the manager and the AppLovin adapter are initialised below, so both start with the
  // answer already given.
  sendConsentSignals(sdk, names, consent);

  if (AdmobMediationManager* manager = AdmobMediationManager::Instance(runtime)) {
    manager->InitilaizeAds(consent);
  }
  if (auto* appLovin = sdk.network(names.appLovin)) appLovin->initialize();
}

}  // namespace bv
