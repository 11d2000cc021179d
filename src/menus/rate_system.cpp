/*
 * Runs the star panel from click to result: a click records the rating and repaints the stars, and
 * submitting swaps the two boxes and opens either the store page or a mail. starsRated carries the
 * choice between those steps and goes back to 0 each time the panel is enabled.
 */
#include "menus/rate_system.h"

#include "menus/feedback_mail.h"
#include "menus/menu_common.h"
#include "menus/menu_links.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "services/game_services.h"

namespace bv::menus {

void RateSystem::awake() {
  const MenuLinks& links = menuLinksOf(runtime());
  // An address set in the scene wins; the shared links fill in only what was left empty.
  if (StorePageLink.empty()) StorePageLink = links.storePage;
  if (FeedbackMail.empty()) FeedbackMail = links.feedbackMail;
}

// Child i is lit when i < rated, so a rating of 3 lights children 0, 1 and 2. A null child or one
// without an Image is skipped.
void RateSystem::showStars(int rated) {
  if (!Stars) return;
  for (int i = 0; i < 5; ++i) {
    Transform* star = Stars->transform().getChild(i);
    auto* image = star ? star->gameObject().getComponent<ui::Image>() : nullptr;
    if (image) image->sprite = i < rated ? ClickedStar : UnclickedStar;
  }
}

void RateSystem::onEnable() {
  starsRated = 0;
  showStars(0);
  if (contentText) {
    contentText->text = "<b>Enjoying " + runtime().service<GameServices>().device().productName() + "?</b>";
  }
}

// The index is the number of stars, counted from 1, because it is used directly as the rating.
void RateSystem::starCliked(int index) {
  setActive(SubmitButton, true);
  starsRated = index;
  showStars(index);
}

void RateSystem::RateUsSubmit() {
  setActive(RateUsBox, false);
  setActive(ThanksBox, true);
  // A submit with no star clicked still has rating 0 and takes the mail branch.
  if (starsRated > 3) {
    openAddress(*this, StorePageLink, "store page");
  } else {
    SendMail();
  }
}

void RateSystem::SendMail() {
  log("Sending_Mail");
  SendFeedbackMail(*this, FeedbackMail);
  log("Sending_Mail_end");
}

// The namespace is spelled out because the bare name would find this method and call itself
// without end.
std::string RateSystem::MyEscapeURL(std::string url) { return menus::MyEscapeURL(url); }

void RateSystem::reflect(TypeBuilder<RateSystem>& t) {
  t.field("ClickedStar", &RateSystem::ClickedStar)
      .field("UnclickedStar", &RateSystem::UnclickedStar)
      .field("contentText", &RateSystem::contentText)
      .field("Stars", &RateSystem::Stars)
      .field("RateUsBox", &RateSystem::RateUsBox)
      .field("ThanksBox", &RateSystem::ThanksBox)
      .field("SubmitButton", &RateSystem::SubmitButton)
      .field("StorePageLink", &RateSystem::StorePageLink)
      .field("FeedbackMail", &RateSystem::FeedbackMail)
      .method("starCliked", &RateSystem::starCliked)
      .method("RateUsSubmit", &RateSystem::RateUsSubmit)
      .method("SendMail", &RateSystem::SendMail)
      .method("MyEscapeURL", &RateSystem::MyEscapeURL);
}

}  // namespace bv::menus
