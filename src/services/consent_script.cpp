/*
 * Asks for consent under its own key and forwards the answer to the shared SDK start-up. The
 * stored value is read once in start, copied to the runtime-wide ServiceStatics for static
 * readers, and used to choose between starting at once and showing the dialog.
 */
#include "services/consent_script.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "services/game_services.h"
#include "services/sdk_startup.h"
#include "services/service_statics.h"
#include "services/services_deployment.h"

namespace bv {

bool ConsentScript::consentValue(Runtime& runtime) { return runtime.service<ServiceStatics>().consentValue; }

void ConsentScript::awake() {
  if (const auto* deployment = runtime().findService<ServicesDeployment>()) {
    // Only the main link is taken from the deployment; the temporary link keeps its scene value.
    if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = deployment->privacyPolicyLink;
  }
}

void ConsentScript::start() {
  Transform* first = transform().getChild(0);
  consentDailouge = first ? &first->gameObject() : nullptr;
  // A missing key reads as 0, and any value other than 1 also counts as not accepted.
  const bool accepted = runtime().service<storage::Settings>().getInt(kConsentAccepted, 0) == 1;
  // This is the only write to the shared value here. Yes changes the stored key alone, so readers
  // see the new answer after the next start.
  runtime().service<ServiceStatics>().consentValue = accepted;
  if (accepted) {
    setActiveIfSet(consentDailouge, false);
    InitilizedSDKs(true);
    return;
  }
  // Reached only when the user must be asked and neither the scene nor the deployment gave a link.
  if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
  setActiveIfSet(consentDailouge, true);
}

void ConsentScript::Yes() {
  setActiveIfSet(consentDailouge, false);
  runtime().service<storage::Settings>().setInt(kConsentAccepted, 1);
  InitilizedSDKs(true);
}

void ConsentScript::No() {
  setActiveIfSet(consentDailouge, false);
  InitilizedSDKs(false);
}

void ConsentScript::openPrivacyPolicy() {
  runtime().service<GameServices>().device().openUrl(PrivacyPolicyLink);
}

// The qualified call reaches the free function, which the member of the same name would otherwise
// hide.
void ConsentScript::InitilizedSDKs(bool consent) { bv::InitilizedSDKs(runtime(), consent); }

void ConsentScript::reflect(TypeBuilder<ConsentScript>& t) {
  t.field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
      .field("TempPrivacyPolicyLink", &ConsentScript::TempPrivacyPolicyLink)
      .method("Yes", &ConsentScript::Yes)
      .method("No", &ConsentScript::No)
      .method("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
      .method("InitilizedSDKs", &ConsentScript::InitilizedSDKs);
}

}  // namespace bv
