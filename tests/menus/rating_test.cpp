// The feedback mail escaping, the star panel and the scheduled rating prompt.
#include "menus/feedback_mail.h"
#include "menus/menu_links.h"
#include "menus/rate_system.h"
#include "menus/rate_us_handler.h"
#include "menus_fixture.h"

namespace bv::test {
namespace {

// Follows a rating from the tapped button to the address handed to the device, which the fixture
// records without opening. Low ratings and "no" lead to the feedback mail, high ratings and "yes"
// to the store page. The scheduled prompt counts showings of the main menu in NO_OF_TIMES_PLAYED
// and keeps the answer in RATING_RESPONSE: 1 yes, 2 later, 3 no. Loading the menus counts as a
// showing too, so the order and number of steps matter in the prompt cases.
TEST(MyEscapeURL, EscapesAsFormDataWithBlanksAsPercentTwenty) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A blank becomes %20 and a real plus %2B, so the two cannot be confused. Text is escaped byte
  // by byte in UTF-8: the two bytes C3 B6 give %C3%B6.
  for (const Case& c : {Case{"", ""}, Case{"Feedback :Brum Vale", "Feedback%20%3ABrum%20Vale"},
                        Case{"a&b?c#d", "a%26b%3Fc%23d"}, Case{"100%", "100%25"}, Case{"1+1", "1%2B1"},
                        Case{"a|b", "a%7Cb"}, Case{"k\xC3\xB6ln \xE2\x82\xAC", "k%C3%B6ln%20%E2%82%AC"},
                        Case{"keep-_.*", "keep-_.*"}}) {
    EXPECT_EQ(menus::MyEscapeURL(c.in), c.out) << c.in;
  }
}

TEST(FeedbackMail, AddressCarriesTheEscapedSubjectAndAnEmptyBody) {
  // The mail address itself goes in unescaped; the bars between the subject's parts become %7C.
  EXPECT_EQ(menus::feedbackMailUrl("me@example.com", "Brum Vale", "com.example.brum", "Android"),
            "mailto:me@example.com?subject=Feedback%20%3ABrum%20Vale%7Ccom.example.brum%7CAndroid&body=");
}

class RatingTest : public MenusTest {
 protected:
  const std::vector<std::string>& opened() { return services().device().openedUrls(); }
  // Built from the product name, application id, platform and feedback address set in the fixture,
  // and has to change with them.
  std::string mail() {
    return "mailto:feedback@example.com?subject=Feedback%20%3ABrum%20Vale%7Ccom.example.brum%7CAndroid&body=";
  }
  void openStars() {
    loadMenus();
    tapButton("Canvas/MainMenu/Rate");
  }
};

TEST_F(RatingTest, FewStarsSendTheFeedbackMailAndManyOpenTheStorePage) {
  openStars();
  EXPECT_EQ(textOf("Canvas/RatePanel/RateUsBox/Title"), "<b>Enjoying Brum Vale?</b>");
  EXPECT_FALSE(shown("Canvas/RatePanel/RateUsBox/Submit"));
  // Three stars is the highest rating that still sends the mail; four, further down, opens the
  // store page.
  tapButton("Canvas/RatePanel/RateUsBox/Stars/Star3");
  tapButton("Canvas/RatePanel/RateUsBox/Submit");
  EXPECT_TRUE(shown("Canvas/RatePanel/ThanksBox"));
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back(), mail());
  EXPECT_TRUE(rt().log().contains("Sending_Mail_end"));

  tapButton("Canvas/RatePanel/ThanksBox/Close");
  tapButton("Canvas/MainMenu/Rate");
  tapButton("Canvas/RatePanel/RateUsBox/Stars/Star4");
  tapButton("Canvas/RatePanel/RateUsBox/Submit");
  ASSERT_EQ(opened().size(), 2u);
  EXPECT_EQ(opened().back(), "market://details?id=com.example.brum");
}

TEST_F(RatingTest, SubmittingWithNoStarSendsTheMail) {
  openStars();
  // Called directly, since the Submit button stays hidden until a star is chosen. No star counts
  // as a low rating.
  component<menus::RateSystem>("Canvas/RatePanel").RateUsSubmit();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back(), mail());
}

TEST_F(RatingTest, EmptyAddressesAreRefusedWithATraceLine) {
  // Replaces the fixture's links with default ones, whose addresses are empty, before the menus
  // load.
  rt().setService(std::make_unique<menus::MenuLinks>());
  loadMenus();
  tapButton("Canvas/MainMenu/MoreGames");
  tapButton("Canvas/MainMenu/RateUs");
  component<menus::RateUsHandler>("Canvas/MainMenu").SendMail();
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(rt().log().contains("MainMenuHandler: no more-games address configured"));
  EXPECT_TRUE(rt().log().contains("MainMenuHandler: no store page address configured"));
  EXPECT_TRUE(rt().log().contains("RateUsHandler: no feedback mail address configured"));
}

TEST_F(RatingTest, PromptShowsOnTheThirdShowingAndFollowsTheLastAnswer) {
  loadMenus();
  // Hiding and showing the menu counts as a showing without a scene load.
  auto showMenuAgain = [&] {
    rt().findIncludingInactive("Canvas/MainMenu")->setActive(false);
    rt().findIncludingInactive("Canvas/MainMenu")->setActive(true);
  };
  EXPECT_FALSE(shown("Canvas/MainMenu/RateUsDilog"));
  showMenuAgain();
  EXPECT_FALSE(shown("Canvas/MainMenu/RateUsDilog"));
  showMenuAgain();  // the third showing of this run
  ASSERT_TRUE(shown("Canvas/MainMenu/RateUsDilog"));
  tapButton("Canvas/MainMenu/RateUsDilog/Later");
  EXPECT_EQ(settings().getInt("RATING_RESPONSE", 0), 2);
  // After "later" the count starts over and the prompt returns on the third showing; after "no" it
  // takes six.
  for (int i = 0; i < 2; ++i) showMenuAgain();
  EXPECT_FALSE(shown("Canvas/MainMenu/RateUsDilog"));
  showMenuAgain();
  ASSERT_TRUE(shown("Canvas/MainMenu/RateUsDilog"));
  tapButton("Canvas/MainMenu/RateUsDilog/No");
  EXPECT_EQ(settings().getInt("RATING_RESPONSE", 0), 3);
  EXPECT_EQ(services().device().openedUrls().back(), mail());
  for (int i = 0; i < 5; ++i) showMenuAgain();
  EXPECT_FALSE(shown("Canvas/MainMenu/RateUsDilog"));
  showMenuAgain();  // the sixth after "no"
  ASSERT_TRUE(shown("Canvas/MainMenu/RateUsDilog"));
  tapButton("Canvas/MainMenu/RateUsDilog/Yes");
  EXPECT_EQ(settings().getInt("RATING_RESPONSE", 0), 1);
  EXPECT_EQ(services().device().openedUrls().back(), "market://details?id=com.example.brum");
}

TEST_F(RatingTest, ANewRunCountsFromTheStart) {
  loadMenus();
  rt().findIncludingInactive("Canvas/MainMenu")->setActive(false);
  rt().findIncludingInactive("Canvas/MainMenu")->setActive(true);
  EXPECT_EQ(settings().getInt("NO_OF_TIMES_PLAYED", 0), 2);
  // Without the restart this load would be the third showing and bring up the prompt; instead the
  // count goes from 2 back to 1.
  game().IsGameStart = false;  // what a new run starts with
  loadMenus();
  EXPECT_EQ(settings().getInt("NO_OF_TIMES_PLAYED", 0), 1);
  EXPECT_FALSE(shown("Canvas/MainMenu/RateUsDilog"));
}

}  // namespace
}  // namespace bv::test
