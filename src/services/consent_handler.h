#pragma once
// ConsentHandler: the start-up scene's privacy dialog (its own first child). A stored
// acceptance ("IsConsentAccept" = 1) hides the dialog and starts the services with consent
// at once; otherwise the dialog shows until the user answers. Yes stores the acceptance;
// No is never stored, so the dialog comes back at the next start. Either answer starts
// the services (InitilizedSDKs) with that answer. The buttons are also bound, in the
// scene, to AssetsLoadingScript.StartDisclaimer so loading starts after the answer.
// Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;

class ConsentHandler : public Behaviour {
  BV_COMPONENT(ConsentHandler, Behaviour)
 public:
  // ---- settings; empty ones take the deployment's addresses when the handler wakes up
  std::string PrivacyPolicyLink;
  std::string TempPrivacyPolicyLink;  // used when PrivacyPolicyLink is empty
  std::string TermConditionsLink;

  // ---- run-time state
  Ref<GameObject> dilog;

  void awake() override;
  void start() override;

  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
  void InitilizedSDKs(bool consent);

  static void reflect(TypeBuilder<ConsentHandler>& t);
};

}  // namespace bv
