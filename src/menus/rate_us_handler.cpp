/*
 * Counts how often its object is enabled and opens the prompt when the count reaches the number
 * that belongs to the last answer. Count and answer both live in the settings store, and
 * eventHandler writes the answer that the next onEnable calls compare against.
 */
#include "menus/rate_us_handler.h"

#include "menus/feedback_mail.h"
#include "menus/menu_common.h"
#include "menus/menu_links.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"

namespace bv::menus {

void RateUsHandler::awake() {
  const MenuLinks& links = menuLinksOf(runtime());
  if (StorePageLink.empty()) StorePageLink = links.storePage;
  if (FeedbackMail.empty()) FeedbackMail = links.feedbackMail;
}

void RateUsHandler::onEnable() {
  Runtime& rt = runtime();
  storage::Settings& settings = settingsOf(rt);
  // Closes a prompt left open at the last showing before deciding whether this one is due.
  HideDilaog();
  GameManager& game = gameManagerOf(rt);
  // The flag sits in the game manager, so the first enable of a run clears the stored count while
  // the stored answer carries over from earlier runs.
  if (!game.IsGameStart) {
    game.IsGameStart = true;
    settings.setInt(PREF_NO_OF_TIMES_PLAYED, 0);
  }
  const int count = settings.getInt(PREF_NO_OF_TIMES_PLAYED, 0) + 1;
  settings.setInt(PREF_NO_OF_TIMES_PLAYED, count);
  const int answer = settings.getInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
  // The count includes the present showing. With no answer stored, showings 1 and 2 pass and the
  // third opens the prompt; after "no" it takes six more.
  if ((count == 3 && answer == RATING_RESPONSE_LATER) || (count == 6 && answer == RATING_RESPONSE_NO) ||
      (count == 10 && answer == RATING_RESPONSE_RATEUS)) {
    showDilaog();
    // Restarted when the prompt opens, not when it is answered, so a prompt left unanswered comes
    // back on the schedule of the previous answer.
    settings.setInt(PREF_NO_OF_TIMES_PLAYED, 0);
  }
}

// A tag other than these three stores nothing and leaves the prompt open.
void RateUsHandler::eventHandler(std::string btnTag) {
  storage::Settings& settings = settingsOf(runtime());
  if (btnTag == "no") {
    settings.setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
    HideDilaog();
    SendMail();
  } else if (btnTag == "yes") {
    settings.setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
    openAddress(*this, StorePageLink, "store page");
    HideDilaog();
  } else if (btnTag == "later") {
    settings.setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    HideDilaog();
  }
}

void RateUsHandler::showDilaog() { setActive(RateUsDilog, true); }
void RateUsHandler::HideDilaog() { setActive(RateUsDilog, false); }
void RateUsHandler::SendMail() { SendFeedbackMail(*this, FeedbackMail); }
std::string RateUsHandler::MyEscapeURL(std::string url) { return menus::MyEscapeURL(url); }

void RateUsHandler::reflect(TypeBuilder<RateUsHandler>& t) {
  t.field("RateUsDilog", &RateUsHandler::RateUsDilog)
      .field("StorePageLink", &RateUsHandler::StorePageLink)
      .field("FeedbackMail", &RateUsHandler::FeedbackMail)
      .method("eventHandler", &RateUsHandler::eventHandler)
      .method("showDilaog", &RateUsHandler::showDilaog)
      .method("HideDilaog", &RateUsHandler::HideDilaog)
      .method("SendMail", &RateUsHandler::SendMail)
      .method("MyEscapeURL", &RateUsHandler::MyEscapeURL);
}

}  // namespace bv::menus
