// The level controller driven as the scene and the other components drive it: level start,
// the level check, the level-end and victory sequences and what they record.

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace bv::test {
namespace {

// The two numbers passed to load become the current mode and level here. A launch from the menus
// differs: there SessionStatus is already 1 and the values held by the game win.
TEST_F(LevelTest, ModeOneStartPlacesThePlayerAndOpensTheChosenLevel) {
  // Stored as 1 first, so the 0 expected below shows that the level start resets the key.
  settings().setInt("IsAutoFire", 1);
  load(1, 1);
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
  EXPECT_EQ(game().SessionStatus, 1);
  EXPECT_EQ(game().currentMode, 1);
  EXPECT_EQ(game().CurrentLevel, 1);
  EXPECT_EQ(key("IsAutoFire"), 0);
  EXPECT_TRUE(logged("Mode_1_Level_Started_1"));
  EXPECT_TRUE(active("Levels/L1"));
  EXPECT_FALSE(active("Levels/L2"));
  EXPECT_EQ(level().Objectives, 2);
  EXPECT_FALSE(active("HUD/Timer"));  // level 1 is not timed
  EXPECT_TRUE(active("HUD/Light"));   // opened directly, not from the menus
  EXPECT_EQ(text("HUD/LevelNo"), "LEVEL # 1");
  Transform& body = object("PlayerRoot/PlayerMain/Body")->transform();
  EXPECT_NEAR(Vector3::distance(body.position(), {10, 0, 5}), 0.0f, 1e-4f);
  EXPECT_NEAR(body.eulerAngles().y, 90.0f, 1e-3f);

  // The black screen exists right after the start and must be gone 1.3 s later, when the lookup by
  // path finds nothing.
  EXPECT_NE(object("BlackScreen"), nullptr);
  runtime().advance(1.3);
  EXPECT_EQ(object("BlackScreen"), nullptr);
}

// A level number past the scene's records (an edited progress key, a short scene) starts no
// level content, and the trace says which record is missing.
TEST_F(LevelTest, AMissingLevelRecordIsReported) {
  load(1, 9);
  EXPECT_FALSE(active("Levels/L1"));
  EXPECT_TRUE(runtime().log().contains("LevelManager: no level record for level 9"));
}

TEST_F(LevelTest, LaunchFromTheMenusKeepsTheirChoicesAndHidesTheLightButton) {
  // These are set before the load because the level start reads SessionStatus to choose between
  // them and the debug fields. load(2, 1) differs from them in both numbers, so the use of either
  // would show.
  game().SessionStatus = 1;
  game().currentMode = 1;
  game().CurrentLevel = 2;
  load(2, 1);  // the debug fields are not used
  EXPECT_EQ(game().currentMode, 1);
  EXPECT_EQ(level().Current, 2);
  EXPECT_FALSE(active("HUD/Light"));
  EXPECT_TRUE(active("Levels/L2"));
  EXPECT_TRUE(active("HUD/Timer"));
  EXPECT_EQ(level().LevelTime, 30.0f);
}

TEST_F(LevelTest, LevelCheckWithObjectivesOpenChangesNothing) {
  load(1, 1);
  // One open objective is enough to hold back the win. The 5 s wait is far longer than the 0.75 s
  // delay, so a win begun by mistake would have paid by then; key() gives -1 for a key that was
  // never written.
  level().Objectives = 1;
  level().OnLevelCheck();
  runtime().advance(5.0);
  EXPECT_FALSE(level().isComplete);
  EXPECT_EQ(key("Coins"), -1);
}

TEST_F(LevelTest, WinCreditsCoinsOpensTheNextLevelThenBannerAndRewardPanel) {
  load(1, 1);
  level().coins = 3;
  level().Objectives = 0;
  level().OnLevelCheck();
  level().OnLevelCheck();  // a second check within the 0.75 s counts once
  runtime().advance(0.8);
  // A win pays 500 plus the coins picked up in the level: 500 + 3 = 503. If the second check had
  // started another win, the payment would have been made twice.
  EXPECT_EQ(key("Coins"), 503);
  // The suffix of the key is the mode minus one, so mode 1 uses UnlockLevels0. The value is the
  // highest open level: winning level 1 opens level 2.
  EXPECT_EQ(key("UnlockLevels0"), 2);
  EXPECT_TRUE(active("Panels/Victory"));
  EXPECT_EQ(object("HUD/Controls")->getComponent<ui::CanvasGroup>()->alpha(), 0.0f);

  // With the 0.8 s above this is 3.9 s after the check, by which time the banner has given way to
  // the reward panel.
  runtime().advance(3.1);
  EXPECT_FALSE(active("Panels/Victory"));
  EXPECT_TRUE(active("Panels/Reward"));
  EXPECT_EQ(text("Panels/LevelComplete/Coins"), "503");
  EXPECT_TRUE(logged("Mode_1_Level_Completed_1"));
  EXPECT_FALSE(active("Panels/LevelFailed"));
}

TEST_F(LevelTest, FailureCreditsPickedCoinsOnlyAndPausesTheAudio) {
  load(1, 1);
  // A balance for the failure to add to: 100 stored plus 2 picked up gives 102, without the 500 of
  // a win.
  settings().setInt("Coins", 100);
  level().coins = 2;
  fail();
  EXPECT_EQ(key("Coins"), 102);
  EXPECT_EQ(key("UnlockLevels0"), -1);
  EXPECT_TRUE(active("Panels/LevelFailed"));
  EXPECT_EQ(text("Panels/LevelFailed/Coins"), "102");
  EXPECT_TRUE(runtime().service<audio::AudioListener>().paused());
  EXPECT_TRUE(logged("Mode_1_Level_Failed_1"));
  EXPECT_FALSE(active("Panels/Reward"));
}

TEST_F(LevelTest, FailureAfterTheWinHasBegunIsIgnored) {
  load(1, 1);
  level().Objectives = 0;
  level().OnLevelCheck();
  // 0.3 s falls inside the 0.75 s between the check and the payment, so the failure arrives while
  // the win is still pending.
  runtime().advance(0.3);
  game().GameStatus = GameManager::kLoose;  // killed under the victory banner
  level().OnLevelCheck();
  // This runs past both the delay and the banner, so the panel found is the final one. The lost
  // status must be gone as well, or whatever asks isLoose() would take a won level for a lost one.
  runtime().advance(4.0);
  EXPECT_FALSE(game().isLoose());
  EXPECT_TRUE(active("Panels/Reward"));
  EXPECT_FALSE(active("Panels/LevelFailed"));
  EXPECT_EQ(key("UnlockLevels0"), 2);
}

TEST_F(LevelTest, LevelClearWinsAtOnceWithTheCompleteSound) {
  load(1, 1);
  // LevelClear brings the objectives to zero and starts the win by itself, so no OnLevelCheck call
  // follows. The unlock still comes after the usual delay, hence the 0.8 s below.
  level().LevelClear();
  EXPECT_EQ(level().Objectives, 0);
  EXPECT_EQ(object("Sfx/FX")->getComponent<audio::AudioSource>()->oneShotCount(), 1u);
  EXPECT_FALSE(object("Music")->getComponent<audio::AudioSource>()->enabled());
  runtime().advance(0.8);
  EXPECT_EQ(key("UnlockLevels0"), 2);
}

struct UnlockCase {
  const char* name;
  int mode;
  int level;
  int openBefore;  // "UnlockLevels" + (mode - 1); 0 for absent
  int openAfter;
};

class WinRecordTest : public LevelTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(WinRecordTest, WinPaysAndOpensOnlyFromTheHighestOpenLevel) {
  const UnlockCase& c = GetParam();
  const std::string unlockKey = "UnlockLevels" + std::to_string(c.mode - 1);
  // A value of 0 leaves the key out of the settings, as for a player who has not yet won in this
  // mode.
  if (c.openBefore > 0) settings().setInt(unlockKey, c.openBefore);
  game().SessionStatus = 1;
  game().currentMode = c.mode;
  game().CurrentLevel = c.level;
  load(c.mode, c.level);
  level().Objectives = 0;
  // Calling UpdateLevel directly, not through OnLevelCheck, makes the record at once, so no time
  // has to be advanced.
  level().UpdateLevel();
  // The replay and the last levels are paid the same 500; only the unlock depends on which level
  // was won.
  EXPECT_EQ(key("Coins"), 500);
  // The fallback of 1 makes an absent key read as "only level 1 is open".
  EXPECT_EQ(key(unlockKey, 1), c.openAfter);
}

// A win raises the key by one only when the level won is the highest open one: 7 with 7 open gives
// 8, but 3 with 8 open leaves 8. The end of the mode caps it, at 20 for mode 2 and at 200 for mode
// 8, where level 57 therefore still opens 58.
INSTANTIATE_TEST_SUITE_P(
    Levels, WinRecordTest,
    ::testing::Values(UnlockCase{"FirstLevelAbsentKey", 1, 1, 0, 2},
                      UnlockCase{"HighestOpen", 1, 7, 7, 8},
                      UnlockCase{"Replay", 1, 3, 8, 8},
                      UnlockCase{"LastLevelOfAMode", 2, 20, 20, 20},
                      UnlockCase{"PuzzleGoesOn", 8, 57, 57, 58},
                      UnlockCase{"LastPuzzleLevel", 8, 200, 200, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// The analytics label of every mode: start, failure and completion.
struct EventCase {
  int mode;
  const char* started;  // "" for none
  const char* failed;
  const char* completed;
};

TEST_F(LevelTest, AnalyticsNamesOfEveryMode) {
  // The number in a label is not always the mode: mode 3 reports as Mode_4, mode 5 as Mode_3 and
  // mode 6 as Mode_5. Mode 4 has names of its own and no completion label, and the 1 that ends its
  // failure label is not the level, which is 2 throughout.
  const EventCase cases[] = {
      {1, "Mode_1_Level_Started_2", "Mode_1_Level_Failed_2", "Mode_1_Level_Completed_2"},
      {2, "Mode_2_Level_Started_2", "Mode_2_Level_Failed_2", "Mode_2_Level_Completed_2"},
      {3, "", "Mode_4_Level_Failed_2", "Mode_4_Level_Completed_2"},
      {4, "Free_Mode_Start", "Free_Mode_Failed1", ""},
      {5, "", "Mode_3_Level_Failed_2", "Mode_3_Level_Completed_2"},
      {6, "", "Mode_5_Level_Failed_2", "Mode_5_Level_Completed_2"},
      {7, "", "Mode_7_Level_Failed_2", "Mode_7_Level_Completed_2"},
      {8, "", "Mode_8_Level_Failed_2", "Mode_8_Level_Completed_2"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.mode);
    for (bool won : {false, true}) {
      // The list of events grows across the loads, so each pass compares only what was added after
      // this count.
      const size_t before = analytics->events().size();
      // A level start leaves SessionStatus at 1. Without this reset the next load would ignore its
      // arguments and keep the mode of the previous case.
      game().SessionStatus = 0;
      load(c.mode, 2);
      std::vector<std::string> expected;
      if (*c.started) expected.emplace_back(c.started);
      if (won) {
        win();
        // The completion label is expected only once the banner is over, so the clock moves on
        // first; the failure label is there as soon as fail() returns.
        runtime().advance(3.1);
        if (*c.completed) expected.emplace_back(c.completed);
      } else {
        fail();
        expected.emplace_back(c.failed);
      }
      const auto events = analytics->events();
      std::vector<std::string> sent(events.begin() + static_cast<long>(before), events.end());
      std::erase_if(sent, [](const std::string& e) {  // ad revenue and mission events aside
        // Drops whatever does not start with Mode_ or Free_Mode_, and also the free-mode mission
        // events: Free_Mode_Start stays, Free_Mode_MissionStart1 goes.
        return e.rfind("Mode_", 0) != 0 && (e.rfind("Free_Mode_", 0) != 0 || e.rfind("Free_Mode_Mission", 0) == 0);
      });
      EXPECT_EQ(sent, expected) << (won ? "won" : "failed");
    }
  }
}

TEST_F(LevelTest, PuzzleFailureOffersTheReviveAndPuzzleWinShowsTheCompletePanel) {
  load(8, 3);
  fail();
  // Mode 8 uses the panels differently from mode 1: Reward, which mode 1 shows after a win,
  // appears here after a failure, and the win leads to LevelComplete.
  EXPECT_TRUE(active("Panels/Reward"));
  EXPECT_FALSE(active("Panels/LevelFailed"));

  load(8, 3);
  win();
  runtime().advance(3.1);
  EXPECT_TRUE(active("Panels/LevelComplete"));
  EXPECT_FALSE(active("Panels/Reward"));
}

TEST_F(LevelTest, TimerCountsDownByTwoWithTheCountdownSoundAndFailsAtZero) {
  game().SessionStatus = 1;
  game().CurrentLevel = 2;  // the timed level, 30 s
  load(1, 2);
  ui::Image& bar = *object("HUD/Timer/Bar")->getComponent<ui::Image>();
  std::vector<float> times;
  std::vector<bool> countdown;
  // The bound of 20 ends the loop if the timer never fails the level; 30 s in steps of 2 takes 15
  // calls.
  while (!game().isLoose() && times.size() < 20) {
    level().GameTimer();
    // Read after the call, so entry i holds 28 - 2i: entry 5 is 18, entry 7 is 14 and entry 13 is
    // 2.
    times.push_back(level().LevelTime);
    countdown.push_back(active("Sfx/CountDown"));
    if (level().LevelTime == 20.0f) {
      EXPECT_NEAR(bar.fillAmount(), 20.0f / 30.0f, 1e-5f);
    }
  }
  ASSERT_EQ(times.size(), 15u);
  EXPECT_EQ(times.front(), 28.0f);
  EXPECT_EQ(times.back(), 0.0f);
  EXPECT_FALSE(countdown[5]);  // 18
  EXPECT_TRUE(countdown[7]);   // 14
  EXPECT_TRUE(countdown[13]);  // 2
  EXPECT_FALSE(countdown[14]);  // off again at the failure
  runtime().advance(0.8);
  EXPECT_TRUE(active("Panels/LevelFailed"));
}

TEST_F(LevelTest, TimerBudgetsThatAreNotAMultipleOfTheStepOrZeroStillBehave) {
  for (float budget : {31.0f, 0.0f}) {
    SCOPED_TRACE(budget);
    game().SessionStatus = 0;
    load(1, 2, [budget](Json&, Json& manager) {
      // Both indexes count from zero, so this is mode 1, level 2, the timed level. The edit is
      // made on the scene data before the level starts.
      manager["modes"][0]["levelData"][1]["LevelTime"] = budget;
    });
    ui::Image& bar = *object("HUD/Timer/Bar")->getComponent<ui::Image>();
    int calls = 0;
    while (!game().isLoose() && calls < 40) {
      level().GameTimer();
      ++calls;
      if (budget == 0.0f) {
        // Remaining time divided by a budget of zero has no finite value, so the bar has to stay
        // full instead.
        EXPECT_EQ(bar.fillAmount(), 1.0f);
      }
    }
    EXPECT_TRUE(game().isLoose());
    // From 31 the time goes 29, 27 and so on to 1 and then -1 at the 16th call, without ever being
    // exactly 0. The end must therefore be recognised at or below zero. A budget of 0 is used up
    // by the first call.
    EXPECT_EQ(calls, budget == 0.0f ? 1 : 16);  // 31 expires at -1
  }
}

TEST_F(LevelTest, PauseStopsTimeAndAudioAndShowsTheBalance) {
  settings().setInt("Coins", 40);
  load(1, 1);
  // Taken before the pause, so that interstitials shown earlier do not affect the result.
  const size_t shown = interstitialsShown();
  level().PauseGame();
  EXPECT_EQ(runtime().time().timeScale(), 0.0f);
  EXPECT_TRUE(runtime().service<audio::AudioListener>().paused());
  EXPECT_EQ(text("Panels/Pause/Coins"), "40");
  EXPECT_TRUE(logged("Game_Paused"));
  runtime().advance(2.1);  // real time: the interstitial comes while paused
  EXPECT_EQ(interstitialsShown(), shown + 1);

  level().ResumeGame();
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
  EXPECT_FALSE(runtime().service<audio::AudioListener>().paused());
}

struct LeaveCase {
  const char* name;
  int mode;
  int level;
  void (LevelManager::*press)();
  // Expected scene index: 2 is the level scene itself, 1 the one the Menu button leads to.
  int scene;
  int levelAfter;
  bool loadingShown;
};

class LeaveLevelTest : public LevelTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveLevelTest, InterstitialAfterATenthAndTheSceneASecondAfterThePress) {
  const LeaveCase& c = GetParam();
  game().SessionStatus = 1;
  game().currentMode = c.mode;
  game().CurrentLevel = c.level;
  load(c.mode, c.level);
  runtime().advanceFrames(1);
  const size_t shown = interstitialsShown();
  (level().*c.press)();
  (level().*c.press)();  // a second press loads one scene
  EXPECT_EQ(active("Panels/Loading"), c.loadingShown);
  // Counted from the press, the steps below stand at 0.05, 0.15, 0.85 and 1.15 s: before and after
  // the interstitial at 0.1 s, then before and after the scene change at 1 s.
  runtime().advance(0.05);
  EXPECT_EQ(interstitialsShown(), shown);
  runtime().advance(0.1);
  EXPECT_EQ(interstitialsShown(), shown + 1);
  runtime().advance(0.7);
  EXPECT_EQ(sceneIndex(), 2);
  EXPECT_NE(object("Level"), nullptr);
  runtime().advance(0.3);
  EXPECT_EQ(sceneIndex(), c.scene);
  EXPECT_EQ(game().CurrentLevel, c.levelAfter);
  // Still one more than before the press: neither the second press nor the scene change has shown
  // another.
  EXPECT_EQ(interstitialsShown(), shown + 1);
}

// Next goes on to the following level after 5 and 6, but after 10, 15 and 20 it returns to scene 1
// with the level number unchanged and no loading panel. Mode 8 has no such stop at 10 and ends
// only at 200.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveLevelTest,
    ::testing::Values(LeaveCase{"Retry", 1, 1, &LevelManager::RetryLevel, 2, 1, true},
                      LeaveCase{"Menu", 1, 1, &LevelManager::MainMenu, 1, 1, true},
                      LeaveCase{"NextAfter5", 1, 5, &LevelManager::NextLevel, 2, 6, true},
                      LeaveCase{"NextAfter6", 1, 6, &LevelManager::NextLevel, 2, 7, true},
                      LeaveCase{"NextAfter10", 1, 10, &LevelManager::NextLevel, 1, 10, false},
                      LeaveCase{"NextAfter15", 2, 15, &LevelManager::NextLevel, 1, 15, false},
                      LeaveCase{"NextAfter20", 1, 20, &LevelManager::NextLevel, 1, 20, false},
                      LeaveCase{"PuzzleNextAfter10", 8, 10, &LevelManager::NextLevel, 2, 11, true},
                      LeaveCase{"PuzzleNextAfter200", 8, 200, &LevelManager::NextLevel, 1, 200, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, NextLevelClickedWaitsTenSecondsOfRealTime) {
  load(1, 1);
  level().NextLevelClicked();
  // Game time stands still from here on, so a wait counted in scaled time would never end. The two
  // checks fall at 9.9 s and 10.1 s of real time.
  runtime().time().setTimeScale(0.0f);
  runtime().advance(9.9);
  EXPECT_FALSE(level().isNextBtnPressed);
  runtime().advance(0.2);
  EXPECT_TRUE(level().isNextBtnPressed);
}

}  // namespace
}  // namespace bv::test
