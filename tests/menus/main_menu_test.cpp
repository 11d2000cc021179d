// The main menu, the profile panel and the timed ad offer of the shipped menu scene.
#include <unistd.h>

#include <filesystem>

#include "menus/auto_reward.h"
#include "menus/main_menu_handler.h"
#include "menus/profile_script.h"
#include "menus_fixture.h"
#include "platform/ui/image.h"
#include "services/admob_mediation_manager.h"

namespace bv::test {
namespace {

// Cases seed the settings store or the clock scale, load the menu scene, act mostly through
// buttons and then read back labels, stored keys and component state. The settings live in the
// runtime, so a second loadMenus() on one fixture stands for a later visit, while a new
// MenusTestRun on the same store file stands for a restart.
constexpr const char* kProfile = "Canvas/Profile";

class MainMenuTest : public MenusTest {
 protected:
  // Looked up on each call instead of kept, because loadMenus() loads the scene anew.
  menus::ProfileScript& profile() { return component<menus::ProfileScript>(kProfile); }
  void openProfile() { tapButton("Canvas/MainMenu/Profile"); }
};

TEST_F(MainMenuTest, FirstShowingHasNoInterstitialAndReturningAsksForOneTwoSecondsLater) {
  rt().time().setTimeScale(0.0f);  // as a paused level leaves it
  loadMenus();
  auto& menu = component<menus::MainMenuHandler>("Canvas/MainMenu");
  EXPECT_FALSE(menu.isInvoking("ShowAd"));
  // The first showing has already cleared the flag; the second load starts with it false and
  // leaves ShowAd pending. loadMenus() runs a single frame, so a call scheduled for later has not
  // fired yet when isInvoking() is read.
  EXPECT_FALSE(game().isFirsttime);
  EXPECT_FLOAT_EQ(rt().time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(rt().time().fixedDeltaTime(), 0.02f);
  EXPECT_EQ(rt().time().targetFrameRate(), 60);
  EXPECT_TRUE(analytics->events().size() >= 1 && analytics->events().front() == "MainMenu");

  loadMenus();  // back from a level
  EXPECT_TRUE(component<menus::MainMenuHandler>("Canvas/MainMenu").isInvoking("ShowAd"));
}

TEST_F(MainMenuTest, CoinBalanceFollowsTheStore) {
  loadMenus();
  settings().setInt("Coins", 4321);
  // The store changes without the menu being told, so the label has to catch up in a frame that
  // runs afterwards.
  rt().advanceFrames(1);
  EXPECT_EQ(textOf("Canvas/MainMenu/Coins"), "4321");
}

TEST_F(MainMenuTest, NameIsAskedUntilConfirmedAndStored) {
  loadMenus();
  openProfile();
  ASSERT_TRUE(shown(std::string(kProfile) + "/NamePanel"));
  EXPECT_EQ(component<ui::InputField>(std::string(kProfile) + "/NamePanel/Input").text(), "Zedadu");
  tapButton(std::string(kProfile) + "/Close");
  openProfile();
  ASSERT_TRUE(shown(std::string(kProfile) + "/NamePanel")) << "not confirmed yet";

  ASSERT_TRUE(events().typeText(std::string(kProfile) + "/NamePanel/Input", "Aster"));
  tapButton(std::string(kProfile) + "/NamePanel/Ok");
  EXPECT_EQ(settings().getString("Name", ""), "Aster");
  EXPECT_EQ(settings().getInt("SetName", 0), 1);
  EXPECT_EQ(textOf(std::string(kProfile) + "/Name"), "Aster");

  loadMenus();  // a later visit
  openProfile();
  EXPECT_FALSE(shown(std::string(kProfile) + "/NamePanel"));
  EXPECT_EQ(textOf(std::string(kProfile) + "/Name"), "Aster");
}

// Needs two runtimes one after the other, hence a plain TEST with MenusTestRun. The inner blocks
// destroy the first run before the second opens the same file, so the name has to come from disk.
// The process id in the folder name keeps test processes running side by side apart.
TEST(ProfileRestart, NameEnteredIsShownAgainAfterARestart) {
  const auto dir = std::filesystem::temp_directory_path() / ("bv_menus_profile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto store = dir / "settings.db";
  {
    MenusTestRun run;
    ASSERT_TRUE(run.settings().openFile(store));
    run.loadMenus();
    run.tapButton("Canvas/MainMenu/Profile");
    ASSERT_TRUE(run.events().typeText("Canvas/Profile/NamePanel/Input", "Aster Vale"));
    run.tapButton("Canvas/Profile/NamePanel/Ok");
    run.rt().quit();
    run.rt().advanceFrames(1);  // the frame end commits the store
  }
  {
    MenusTestRun run;
    ASSERT_TRUE(run.settings().openFile(store));
    run.loadMenus();
    run.tapButton("Canvas/MainMenu/Profile");
    EXPECT_FALSE(run.shown("Canvas/Profile/NamePanel"));
    EXPECT_EQ(run.textOf("Canvas/Profile/Name"), "Aster Vale");
  }
  std::filesystem::remove_all(dir);
}

TEST_F(MainMenuTest, ConfirmingWithNothingTypedKeepsTheName) {
  // SetName is not stored along with the name, so the name panel still opens and its Ok button can
  // be tapped.
  settings().setString("Name", "Aster");
  loadMenus();
  openProfile();
  tapButton(std::string(kProfile) + "/NamePanel/Ok");
  EXPECT_EQ(settings().getString("Name", ""), "Aster");
}

TEST_F(MainMenuTest, RankAndProgressComeFromTheBadges) {
  struct Case {
    int gold, silver, bronze;
    const char* progress;
    const char* rank;
    float fill;
  };
  loadMenus();
  // Gold counts 100, silver 50 and bronze 10: 3, 1, 2 gives 300 + 50 + 20 = 370, and 370/1000
  // fills 0.37. Exactly 1000 already belongs to the next rank, measured against 2500. Past the
  // last threshold the text keeps the real score while the bar stops at 1.
  for (const Case& c : {Case{0, 0, 0, "0/300", "Rookie", 0.0f}, Case{3, 1, 2, "370/1000", "Officer", 0.37f},
                        Case{10, 0, 0, "1000/2500", "Sergeant", 0.4f},
                        Case{200, 0, 0, "20000/10000", "Commander", 1.0f}}) {
    SCOPED_TRACE(c.progress);
    settings().setInt("Badge0", c.gold);
    settings().setInt("Badge1", c.silver);
    settings().setInt("Badge2", c.bronze);
    openProfile();
    EXPECT_EQ(textOf(std::string(kProfile) + "/Progress"), c.progress);
    EXPECT_EQ(textOf(std::string(kProfile) + "/Rank"), c.rank);
    EXPECT_NEAR(component<ui::Image>(std::string(kProfile) + "/Bar/Fill").fillAmount(), c.fill, 1e-5f);
    EXPECT_EQ(textOf(std::string(kProfile) + "/Gold"), std::to_string(c.gold));
    tapButton(std::string(kProfile) + "/Close");
  }
}

TEST_F(MainMenuTest, BadgeAddedUpdatesTheProfileAndATableAboveTheScoreLeavesItAlone) {
  loadMenus();
  openProfile();
  profile().AddBadge(2);
  EXPECT_EQ(settings().getInt("Badge2", 0), 1);
  EXPECT_EQ(textOf(std::string(kProfile) + "/Progress"), "10/300");

  // The one entry lies at 500, above the score of 10, so no rank applies and the labels keep what
  // they showed before.
  profile().ranks = {{"Veteran", 500}};
  profile().CalculateProgress();
  EXPECT_EQ(textOf(std::string(kProfile) + "/Progress"), "10/300");
  EXPECT_EQ(textOf(std::string(kProfile) + "/Rank"), "Rookie");
}

TEST_F(MainMenuTest, TimedOfferAsksTheScreenItBelongsToAfterFiveSeconds) {
  // A mediation manager that has not started: a rewarded request shows its no-video panel,
  // which tells that the request was made.
  GameObject& ads = rt().createObject("Ads");
  auto* manager = ads.addComponent<AdmobMediationManager>();
  GameObject& panel = rt().createObject("NoRewardedCanves", &ads.transform());
  panel.setActive(false);
  manager->NoRewardedCanves = &panel;
  loadMenus();
  rt().findIncludingInactive("Canvas/MainMenu")->setActive(false);
  rt().findIncludingInactive("Canvas/GunSelection")->setActive(true);
  tapButton("Canvas/GunSelection/Right");  // gun 2: locked
  tapButton("Canvas/GunSelection/LockPanel/FreeUnlock");
  EXPECT_TRUE(component<menus::AutoReward>("Canvas/AutoReward").Guns);
  // At 4.5 s the label still reads 1 and no request has gone out; the next step ends at 5.1 s,
  // just past the five.
  rt().advance(4.5);
  EXPECT_EQ(textOf("Canvas/AutoReward/Timer"), "1");
  EXPECT_FALSE(panel.activeSelf());
  rt().advance(0.6);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(shown("Canvas/AutoReward"));

  panel.setActive(false);
  tapButton("Canvas/GunSelection/LockPanel/FreeUnlock");
  rt().advance(2.0);
  tapButton("Canvas/AutoReward/Close");  // closed before the end: no request
  // 2.0 + 4.0 s is more than five, so a countdown still running after Close would have shown the
  // panel by now.
  rt().advance(4.0);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace bv::test
