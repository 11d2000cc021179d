/*
 * Resolves the policy links, decides from the stored consent whether to ask, and passes the answer
 * on to the shared SDK start-up. Links are filled in awake so that start can apply the last
 * fallback before the dialog appears. Both buttons and the stored-consent path meet in
 * InitilizedSDKs.
 */
#include "services/consent_handler.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "services/game_services.h"
#include "services/sdk_startup.h"
#include "services/services_deployment.h"

namespace bv {

namespace {

// A link set in the scene wins over the deployment's value.
void fillIfEmpty(std::string& field, const std::string& value) {
  if (field.empty()) field = value;
}

}  // namespace

void ConsentHandler::awake() {
  if (const auto* deployment = runtime().findService<ServicesDeployment>()) {
    fillIfEmpty(PrivacyPolicyLink, deployment->privacyPolicyLink);
    fillIfEmpty(TempPrivacyPolicyLink, deployment->defaultPrivacyPolicyLink);
    fillIfEmpty(TermConditionsLink, deployment->termsLink);
  }
}

void ConsentHandler::start() {
  Transform* first = transform().getChild(0);
  // An object without children leaves the reference null; the consent logic still runs.
  dilog = first ? &first->gameObject() : nullptr;
  if (progress::GameConstant::isConsentGiven(runtime().service<storage::Settings>())) {
    setActiveIfSet(dilog, false);
    InitilizedSDKs(true);
    return;
  }
  // By now awake has tried the deployment, so the order is scene link, deployment link, then the
  // temporary one. This step is skipped when consent is already stored.
  if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
  setActiveIfSet(dilog, true);
}

void ConsentHandler::Yes() {
  // Acceptance is written before the services start, so start-up code that reads the setting sees
  // it.
  runtime().service<storage::Settings>().setInt(progress::GameConstant::isConsentAccept, 1);
  InitilizedSDKs(true);
  setActiveIfSet(dilog, false);
}

void ConsentHandler::No() {
  InitilizedSDKs(false);
  setActiveIfSet(dilog, false);
}

void ConsentHandler::openPrivacyPolicy() {
  runtime().service<GameServices>().device().openUrl(PrivacyPolicyLink);
}

void ConsentHandler::openTermPolicy() {
  runtime().service<GameServices>().device().openUrl(TermConditionsLink);
}

// The bv:: prefix is required: inside the class the member's name hides the free function.
void ConsentHandler::InitilizedSDKs(bool consent) { bv::InitilizedSDKs(runtime(), consent); }

void ConsentHandler::reflect(TypeBuilder<ConsentHandler>& t) {
  t.field("PrivacyPolicyLink", &ConsentHandler::PrivacyPolicyLink)
      .field("TempPrivacyPolicyLink", &ConsentHandler::TempPrivacyPolicyLink)
      .field("TermConditionsLink", &ConsentHandler::TermConditionsLink)
      .method("Yes", &ConsentHandler::Yes)
      .method("No", &ConsentHandler::No)
      .method("openPrivacyPolicy", &ConsentHandler::openPrivacyPolicy)
      .method("openTermPolicy", &ConsentHandler::openTermPolicy)
      .method("InitilizedSDKs", &ConsentHandler::InitilizedSDKs);
}

}  // namespace bv
