// The reward panel after a win and the puzzle's revive offer, and the unlock pop-up with its
// schedule.

#include <gtest/gtest.h>

#include "level/game_play_item_unlocked.h"
#include "level/links/player_hit_points.h"
#include "level/reward_level_complete.h"
#include "level_fixture.h"
#include "platform/core/reflect.h"

namespace bv::test {
namespace {

// The player's hit points as the revive sets them.
class HitPointsDouble : public Behaviour, public PlayerHitPoints {
  BV_COMPONENT(HitPointsDouble, Behaviour)
 public:
  // Starts at 0, so the 900 checked after the revive must have come through setHitPoints.
  float hitpoints = 0.0f;
  void setHitPoints(float value) override { hitpoints = value; }
};

class RewardTest : public LevelTest {
 protected:
  // Wins (or fails) and lets the victory banner pass: the reward panel counts down.
  void reachRewardPanel(bool won) {
    if (won) {
      win();
      runtime().advance(3.1);
    } else {
      fail();
    }
    ASSERT_TRUE(active("Panels/Reward"));
  }
  // The countdown's five seconds and the ad (watched in 1 s, closed in 0.5 s) with the
  // half-second reward step.
  void countdownAndAd() { runtime().advance(5.0 + 1.0 + 0.6); }
};

TEST_F(RewardTest, CountdownThenAWatchedAdPaysFiveHundredMore) {
  load(1, 1);
  reachRewardPanel(true);
  std::vector<std::string> shown;
  for (int s = 0; s < 5; ++s) {
    runtime().advance(1.0);
    shown.push_back(text("Panels/Reward/Timer"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
  // The timer already reads 0, but the ad opens only during the next 0.1 seconds, so its outcome
  // can still be queued here.
  sdk->viewer().queue(ads::ViewerOutcome::Watch);
  runtime().advance(0.1);
  EXPECT_TRUE(sdk->isFullScreenAdShowing());
  runtime().advance(1.6);
  EXPECT_EQ(key("Coins"), 1000);
  EXPECT_FALSE(active("Panels/Reward"));
  EXPECT_TRUE(active("Panels/LevelComplete"));
}

TEST_F(RewardTest, AClosedAdOrNoNetworkPaysNothing) {
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "closed");
    // Both passes start from zero coins, so the 500 at the end is the pay for one win and not a
    // sum over the loop.
    settings().setInt("Coins", 0);
    runtime().service<GameServices>().device().setReachability(
        offline ? device::NetworkReachability::NotReachable
                : device::NetworkReachability::ReachableViaLocalAreaNetwork);
    load(1, 1);
    reachRewardPanel(true);
    // Offline no ad opens and this outcome goes unused. The panel must still move on to the
    // level-complete screen and not wait for an ad.
    sdk->viewer().queue(ads::ViewerOutcome::Close);
    runtime().advance(5.1);
    EXPECT_EQ(sdk->isFullScreenAdShowing(), !offline);
    runtime().advance(1.5);
    EXPECT_EQ(key("Coins"), 500);
    EXPECT_TRUE(active("Panels/LevelComplete"));
    EXPECT_FALSE(active("Panels/Reward"));
  }
}

TEST_F(RewardTest, ThePanelShownAgainForTheSameWinPaysOnce) {
  load(1, 1);
  reachRewardPanel(true);
  sdk->viewer().queue(ads::ViewerOutcome::Watch);
  countdownAndAd();
  ASSERT_EQ(key("Coins"), 1000);
  // This panel is hidden by hand so that finding it active at the end proves the second countdown
  // ran its course. The second ad is watched as well, so the unchanged 1000 is due to the win
  // being paid already, not to a missed ad.
  object("Panels/LevelComplete")->setActive(false);
  object("Panels/Reward")->setActive(true);  // the unlock pop-up closing late
  sdk->viewer().queue(ads::ViewerOutcome::Watch);
  countdownAndAd();
  EXPECT_EQ(key("Coins"), 1000);
  EXPECT_TRUE(active("Panels/LevelComplete"));
}

TEST_F(RewardTest, PuzzleReviveRestoresTimeAndHitPointsAndTheNextOfferStartsAfresh) {
  load(8, 5, [](Json&, Json& manager) {
    // Mode 8 is entry 7, counted from zero. Level 5 takes its time from levelData[0] here, not
    // from an entry 4.
    manager["modes"][7]["levelData"][0]["LevelTime"] = 90;
    manager["modes"][7]["levelData"][0]["isTimeBased"] = true;
  });
  auto* player = object("PlayerRoot/PlayerMain")->addComponent<HitPointsDouble>();
  // Set to a value unlike the record's 90, so that reading 90 later proves the revive restored the
  // time.
  level().LevelTime = 3;
  reachRewardPanel(false);
  sdk->viewer().queue(ads::ViewerOutcome::Watch);
  countdownAndAd();
  EXPECT_FALSE(game().isLoose());
  EXPECT_FALSE(level().isComplete);
  EXPECT_EQ(level().LevelTime, 90.0f);  // the puzzle's one record
  EXPECT_EQ(player->hitpoints, 900.0f);
  EXPECT_FALSE(active("Panels/Reward"));
  EXPECT_FALSE(active("Panels/LevelFailed"));

  // A second failure: this time the ad is closed early, so no revive.
  reachRewardPanel(false);
  sdk->viewer().queue(ads::ViewerOutcome::Close);
  countdownAndAd();
  EXPECT_TRUE(game().isLoose());
  EXPECT_TRUE(active("Panels/LevelFailed"));
  EXPECT_TRUE(logged("Mode_8_Level_Failed_5"));
}

// ---- the unlock pop-up

class UnlockTest : public LevelTest {
 protected:
  void SetUp() override {
    load(1, 1, [](Json& scene, Json&) {
      Json popUp = {{"name", "Unlock"}, {"components", Json::array({Json{{"type", "GamePlayItemUnlocked"}}})}};
      // A reference into popUp, so the assignments below fill in the component itself. The scene
      // receives popUp as a copy, which is why it is pushed last: later changes would not reach
      // the scene.
      Json& fields = popUp["components"][0];
      // Each name serves twice, as a field of the component and as the scene object that field
      // points to, so a spelling must match in both places.
      for (const char* group : {"guns", "Bikes", "Charactors", "cars", "boats", "trucks", "hele", "chapter"}) {
        Json children = Json::array();
        for (int n = 0; n < 7; ++n) children.push_back({{"name", std::to_string(n)}, {"active", false}});
        popUp["children"].push_back({{"name", group}, {"active", false}, {"children", children}});
        fields[group] = std::string("Unlock/") + group;
      }
      for (const char* part : {"PopUp", "Select", "NotNow", "Ok"}) {
        // PopUp and Ok start inactive, Select and NotNow active. A mode announcement has to
        // reverse all three buttons, so its checks can't pass on the starting state alone.
        popUp["children"].push_back({{"name", part}, {"active", std::string(part) != "PopUp" && std::string(part) != "Ok"}});
      }
      popUp["children"].push_back({{"name", "Heading"}, {"components", Json::array({Json{{"type", "Text"}}})}});
      fields["NewItemUnlockedObject"] = "Unlock/PopUp";
      fields["slectbtn"] = "Unlock/Select";
      fields["notNowbtn"] = "Unlock/NotNow";
      fields["okbtn"] = "Unlock/Ok";
      fields["headingText"] = "Unlock/Heading";
      scene["objects"].push_back(popUp);
    });
    unlock = object("Unlock")->getComponent<GamePlayItemUnlocked>();
  }
  // The schedule's answer after winning `levelNo` of `mode`: "group/child", or "" for none.
  std::string scheduled(int mode, int levelNo) {
    // No level is played: setting mode and level is enough for the schedule.
    // CheckForNewItemUnlocked hands the picture back through its parameter and also sets the
    // heading and buttons, which the announcement test reads after calling this helper.
    game().currentMode = mode;
    game().CurrentLevel = levelNo;
    GameObject* picture = nullptr;
    if (!unlock->CheckForNewItemUnlocked(picture)) return "";
    return picture->parentObject()->name() + "/" + picture->name();
  }
  GamePlayItemUnlocked* unlock = nullptr;
};

TEST_F(UnlockTest, ScheduleFollowsTheRowsAndSkipsOwnedItems) {
  struct Case {
    int mode, levelNo;
    const char* picture;
    // Counts items from 1, while the picture's name counts from 0, so cars/1 goes with index 2. A
    // 0 marks a row without an item, whose index isn't checked.
    int index;
  };
  const Case cases[] = {
      {2, 5, "cars/1", 2},  {1, 5, "Bikes/1", 2}, {7, 17, "Bikes/4", 5}, {6, 10, "hele/2", 3},
      {5, 15, "trucks/3", 4}, {3, 16, "guns/6", 7}, {1, 7, "Charactors/1", 2}, {1, 13, "", 0},
      {4, 5, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + ":" + std::to_string(c.levelNo));
    EXPECT_EQ(scheduled(c.mode, c.levelNo), c.picture);
    if (c.index) {
      EXPECT_EQ(unlock->index, c.index);
    }
  }
  settings().setInt("Cars1", 1);  // car 2 owned
  EXPECT_EQ(scheduled(2, 5), "");
  settings().setInt("Weapon6", 1);  // weapon 7 owned: the character of the same level
  EXPECT_EQ(scheduled(3, 16), "Charactors/4");
  EXPECT_EQ(unlock->itemttype, GamePlayItemUnlocked::ItemType::Cop);
}

TEST_F(UnlockTest, SelectingTheItemOwnsAndChoosesItThenTheRewardPanelFollows) {
  game().currentMode = 2;
  game().CurrentLevel = 5;
  ASSERT_TRUE(unlock->IsNewItemUnlocked());
  EXPECT_TRUE(active("Unlock/PopUp"));
  EXPECT_TRUE(active("Unlock/cars/1"));
  unlock->OnBtnPress(true);
  EXPECT_EQ(key("Cars1"), 1);
  EXPECT_EQ(key("lastCar"), 2);
  // A chosen car is held in CurrentBike too. Like lastCar it counts from 1, whereas the ownership
  // key Cars1 counts from 0.
  EXPECT_EQ(game().CurrentBike, 2);
  EXPECT_FALSE(active("Unlock/PopUp"));
  EXPECT_TRUE(active("Panels/Reward"));
}

TEST_F(UnlockTest, ModeAnnouncementHasOnlyTheOkButtonAndGivesNothing) {
  EXPECT_EQ(scheduled(1, 6), "chapter/0");
  EXPECT_EQ(text("Unlock/Heading"), "CAR MODE UNLOCKED");
  EXPECT_TRUE(active("Unlock/Ok"));
  EXPECT_FALSE(active("Unlock/Select"));
  EXPECT_FALSE(active("Unlock/NotNow"));
  settings().setInt("UnlockLevels2", 2);  // car mode already played
  EXPECT_EQ(scheduled(1, 6), "");
  EXPECT_EQ(scheduled(6, 6), "chapter/4");
  EXPECT_EQ(text("Unlock/Heading"), "ROBBERY MODE UNLOCKED");
}

TEST_F(UnlockTest, TheItemByAnAdComesOnlyWithAWatchedAd) {
  game().currentMode = 1;
  game().CurrentLevel = 3;
  ASSERT_TRUE(unlock->IsNewItemUnlocked());
  sdk->viewer().queue(ads::ViewerOutcome::Close);
  unlock->WatchRewardedVideo();
  runtime().advance(1.0);
  EXPECT_TRUE(active("Unlock/PopUp"));
  EXPECT_EQ(key("Weapon1"), -1);

  // The closed ad must leave the offer usable: it is asked for again without reopening the pop-up,
  // and this time the weapon becomes both owned and selected.
  sdk->viewer().queue(ads::ViewerOutcome::Watch);
  unlock->WatchRewardedVideo();
  runtime().advance(1.5);
  EXPECT_FALSE(active("Unlock/PopUp"));
  EXPECT_EQ(key("Weapon1"), 1);
  EXPECT_EQ(key("lastGun"), 2);
  EXPECT_EQ(game().CurrentGun, 2);
}

}  // namespace
}  // namespace bv::test
