#pragma once
// ConsentScript: an alternative to ConsentHandler with its own stored key,
// "ConsentAccepted", and no terms button. Its buttons hide the dialog first, then act;
// the services start exactly as with ConsentHandler. Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;

class ConsentScript : public Behaviour {
  BV_COMPONENT(ConsentScript, Behaviour)
 public:
  static constexpr const char* kConsentAccepted = "ConsentAccepted";

  // ---- settings; an empty PrivacyPolicyLink takes the deployment's when it wakes up
  std::string PrivacyPolicyLink;
  std::string TempPrivacyPolicyLink;

  // ---- run-time state
  Ref<GameObject> consentDailouge;

  // The class-wide consentValue (kept per runtime): the stored key read at start is 1.
  [[nodiscard]] static bool consentValue(Runtime& runtime);

  void awake() override;
  void start() override;

  void Yes();
  void No();
  void openPrivacyPolicy();
  void InitilizedSDKs(bool consent);

  static void reflect(TypeBuilder<ConsentScript>& t);
};

}  // namespace bv
