// The mode screen and the level screen of the shipped menu scene.
#include <algorithm>

#include "menus/activate_mode_btn.h"
#include "menus/levels_handler.h"
#include "menus/set_text.h"
#include "menus_fixture.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/ui/scrollbar.h"

namespace bv::test {
namespace {

constexpr const char* kSel = "Canvas/Selection";

class ModeAndLevelTest : public MenusTest {
 protected:
  // Loads the whole scene on each call, so a test can change a setting or the clock and call it
  // again: runtime, settings and clock belong to the fixture and outlive the reload.
  void openModes() {
    loadMenus();
    tapButton("Canvas/MainMenu/Play");
    rt().advance(0.2);  // the screen presses the mode-1 button itself after 0.1 s
  }
  std::string at(const std::string& rest) { return std::string(kSel) + "/" + rest; }
  menus::LevelsHandler& handler() { return component<menus::LevelsHandler>(kSel); }
  // Counts usable buttons and skips empty references. The total does not tell which levels are
  // open, so the puzzle test also looks at levels 150 and 151.
  int openLevels(const std::vector<Ref<ui::Button>>& buttons) {
    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(),
                                          [](const Ref<ui::Button>& b) { return b && b->interactable; }));
  }
  // Searches everything recorded since the fixture was built, by exact name, so an event from an
  // earlier step of the same test also counts.
  bool hasEvent(const std::string& name) {
    auto events = analytics->events();
    return std::find(events.begin(), events.end(), name) != events.end();
  }
};

TEST_F(ModeAndLevelTest, ProgressOpensTheLevelsUpToItSelectsTheHighestAndScrollsToIt) {
  // Progress keys end in the mode number less one, so UnlockLevels0 belongs to mode 1. It holds
  // the highest open level: 7 opens levels 1 to 7 and leaves 8 locked.
  settings().setInt("UnlockLevels0", 7);
  openModes();
  EXPECT_EQ(game().currentMode, 1);
  tapButton(at("Modes/Next"));
  EXPECT_TRUE(hasEvent("Mode_1Selected"));
  EXPECT_TRUE(shown(at("Levels")));
  EXPECT_FALSE(shown(at("Modes")));
  EXPECT_TRUE(canTap(at("Levels/List/Level7")));
  EXPECT_FALSE(canTap(at("Levels/List/Level8")));
  EXPECT_EQ(handler().selectedLevel, 7);
  EXPECT_FLOAT_EQ(component<ui::Scrollbar>(at("Levels/LevelBar")).value(), 0.33f);
  EXPECT_TRUE(component<animation::Animator>(at("Levels/List/Level7/Selected")).enabled());
  EXPECT_FALSE(component<animation::Animator>(at("Levels/List/Level1/Selected")).enabled());
  // The choice and the locks are drawn, not only stored.
  EXPECT_TRUE(shown(at("Levels/List/Level7/Selected")));
  EXPECT_FALSE(shown(at("Levels/List/Level1/Selected")));
  EXPECT_FALSE(shown(at("Levels/List/Level7/Lock")));
  EXPECT_TRUE(shown(at("Levels/List/Level8/Lock")));

  // Level 7 is preselected, so choosing 2 proves that Play takes the tapped level and not the
  // default.
  tapButton(at("Levels/List/Level2"));
  tapButton(at("Levels/Play"));
  EXPECT_EQ(game().CurrentLevel, 2);
  EXPECT_EQ(game().SessionStatus, 1);
  EXPECT_TRUE(shown("Canvas/GunSelection"));
  EXPECT_FALSE(shown(kSel));
}

TEST_F(ModeAndLevelTest, ProgressKeyOutsideTheLevelsIsClampedToTheButtons) {
  struct Case {
    int stored, open, selected;
    float bar;
  };
  // Below the range the first level stays open: 0 and -4 both give one button and level 1. Above
  // it the last one holds: 99 gives the same 20 buttons, level and bar position as 20.
  for (const Case& c : {Case{0, 1, 1, 0.0f}, Case{-4, 1, 1, 0.0f}, Case{20, 20, 20, 0.99f}, Case{99, 20, 20, 0.99f}}) {
    SCOPED_TRACE(c.stored);
    settings().setInt("UnlockLevels0", c.stored);
    openModes();
    tapButton(at("Modes/Next"));
    EXPECT_EQ(openLevels(handler().LevelButtons), c.open);
    EXPECT_EQ(handler().selectedLevel, c.selected);
    EXPECT_FLOAT_EQ(component<ui::Scrollbar>(at("Levels/LevelBar")).value(), c.bar);
  }
}

TEST_F(ModeAndLevelTest, PuzzleModeOpensItsOwnListFromProgress) {
  settings().setInt("UnlockLevels0", 3);  // opens the puzzle mode button
  settings().setInt("UnlockLevels7", 150);
  openModes();
  tapButton(at("Modes/Mode8"));
  EXPECT_EQ(game().currentMode, 8);
  EXPECT_TRUE(shown(at("PuzzleLevels")));
  EXPECT_EQ(handler().LevelButtonsPuzzleMode.size(), 200u);
  EXPECT_EQ(openLevels(handler().LevelButtonsPuzzleMode), 150);
  EXPECT_TRUE(shown(at("PuzzleLevels/List/Level150/Open")));
  EXPECT_FALSE(shown(at("PuzzleLevels/List/Level151/Open")));
  EXPECT_FLOAT_EQ(component<ui::Scrollbar>(at("PuzzleLevels/PuzzleBar")).value(), 0.237f);
  EXPECT_FLOAT_EQ(component<Transform>(at("PuzzleLevels/List/Level150")).localScale().x, 1.25f);

  tapButton(at("PuzzleLevels/List/Level12"));
  EXPECT_EQ(handler().selectedLevel, 12);
  tapButton(at("PuzzleLevels/Play"));
  EXPECT_TRUE(shown(at("PuzzleLevels/Loading")));
  rt().advance(1.6);
  EXPECT_EQ(rt().activeScene().buildIndex, 2);
  EXPECT_EQ(game().CurrentLevel, 12);
}

TEST_F(ModeAndLevelTest, NextLeadsOnOnlyForModesOneTwoAndFour) {
  openModes();
  // Called on the handler because the button of a mode may be locked; with fresh settings Mode4
  // cannot be tapped.
  handler().ModeSelection(3);
  tapButton(at("Modes/Next"));
  EXPECT_TRUE(hasEvent("Mode_3Selected"));
  EXPECT_TRUE(shown(at("Modes")));

  handler().ModeSelection(4);
  tapButton(at("Modes/Next"));
  // Mode 4 skips the level list: Next sets level 1 itself and goes straight to the gun screen.
  EXPECT_EQ(game().CurrentLevel, 1);
  EXPECT_EQ(game().SessionStatus, 1);
  EXPECT_TRUE(shown("Canvas/GunSelection"));
}

TEST_F(ModeAndLevelTest, ModeButtonsOpenByAnotherModesProgress) {
  openModes();
  EXPECT_FALSE(canTap(at("Modes/Mode2")));
  EXPECT_TRUE(shown(at("Modes/Mode2/Lock")));
  settings().setInt("UnlockLevels0", 5);  // four levels of mode 1 won
  openModes();
  EXPECT_TRUE(canTap(at("Modes/Mode2")));
  EXPECT_TRUE(shown(at("Modes/Mode2/Open")));
  EXPECT_FALSE(shown(at("Modes/Mode2/Lock")));
}

TEST_F(ModeAndLevelTest, TimedModeCountsDownAndOpensAfterAQuarterOfAnHour) {
  openModes();
  // The default of -1 tells a missing key from a stored one. The key reads 1 while the countdown
  // runs and 2 once the mode is open.
  EXPECT_EQ(settings().getInt("ModeUnlock", -1), 1);
  EXPECT_EQ(settings().getInt("olddateyear1", 0), 2026);
  // The clock stands still between moves, so no time has passed, yet the text shows one second
  // less than the quarter hour. In the same way, 870 seconds later, with 30 left, it reads
  // 00:00:29.
  EXPECT_EQ(textOf(at("Modes/Mode4/Countdown")), "UNLOCK AFTER \n <color=red> 00:14:59</color>");
  EXPECT_FALSE(canTap(at("Modes/Mode4")));

  moveClock(14 * 60 + 30);
  rt().advanceFrames(1);
  EXPECT_EQ(textOf(at("Modes/Mode4/Countdown")), "UNLOCK AFTER \n <color=red> 00:00:29</color>");
  // Brings the total to exactly 900 seconds, so the limit itself must already open the mode.
  moveClock(30);
  rt().advanceFrames(2);
  EXPECT_EQ(settings().getInt("ModeUnlock", -1), 2);
  EXPECT_TRUE(canTap(at("Modes/Mode4")));
  EXPECT_EQ(textOf(at("Modes/Mode4/Countdown")), "");  // no stale countdown on an open mode
}

TEST_F(ModeAndLevelTest, TimedModeReopenedAnHourLaterIsOpen) {
  openModes();
  moveClock(65 * 60);  // only the minutes part would read 5 minutes
  openModes();
  rt().advanceFrames(2);
  EXPECT_EQ(settings().getInt("ModeUnlock", -1), 2);
  EXPECT_TRUE(canTap(at("Modes/Mode4")));
}

TEST_F(ModeAndLevelTest, ProgressBarsShowTheShareOfLevelsWon) {
  struct Case {
    int mode, progress;
    const char* text;
    float fill;
  };
  // Progress is one more than the levels won: 3 means 2 of 20, or 10%; 4 in mode 8 means 3 of 200,
  // or 1.5%; 21 means all 20.
  for (const Case& c : {Case{1, 3, "10%", 0.1f}, Case{8, 4, "1.5%", 0.015f}, Case{2, 1, "0%", 0.0f},
                        Case{1, 21, "100%", 1.0f}}) {
    SCOPED_TRACE(c.text);
    settings().setInt("UnlockLevels" + std::to_string(c.mode - 1), c.progress);
    openModes();
    const std::string bar = "Modes/Mode" + std::to_string(c.mode) + "/Progress";
    EXPECT_EQ(textOf(at(bar + "/Percent")), c.text);
    EXPECT_FLOAT_EQ(component<ui::Image>(at(bar + "/Fill")).fillAmount(), c.fill);
  }
}

TEST_F(ModeAndLevelTest, HeldBackKeyReloadsTheMenusOncePerPress) {
  openModes();
  auto& input = rt().service<input::Input>();
  // The key stays down through the reload, so the newly loaded screen meets a key already held and
  // must not take it for another press.
  input.scripted().holdKey(input::Key::Escape);
  rt().advanceFrames(5);
  input.scripted().releaseKey(input::Key::Escape);
  rt().advanceFrames(1);
  EXPECT_EQ(rt().log().count("Scene loaded: scenes/menus.json"), 2u);  // the first load and one reload
}

}  // namespace
}  // namespace bv::test
