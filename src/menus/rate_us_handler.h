#pragma once
// RateUsHandler: a yes / later / no prompt shown on a schedule set by the last answer: the
// third showing of its host object after "later" (or before any answer), the sixth after
// "no", the tenth after "yes", counting within a run. "yes" opens the store page, "no" the
// feedback mail. Keys: "RATING_RESPONSE" and "NO_OF_TIMES_PLAYED". Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bv::menus {

class RateUsHandler : public Behaviour {
  BV_COMPONENT(RateUsHandler, Behaviour)
 public:
  static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
  static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
  static constexpr int RATING_RESPONSE_RATEUS = 1;
  static constexpr int RATING_RESPONSE_LATER = 2;
  static constexpr int RATING_RESPONSE_NO = 3;

  // ---- settings
  Ref<GameObject> RateUsDilog;
  // Empty ones take the deployment's addresses when the prompt wakes up.
  std::string StorePageLink;
  std::string FeedbackMail;

  void awake() override;
  void onEnable() override;

  void eventHandler(std::string btnTag);
  void showDilaog();
  void HideDilaog();
  void SendMail();
  std::string MyEscapeURL(std::string url);

  static void reflect(TypeBuilder<RateUsHandler>& t);
};

}  // namespace bv::menus
