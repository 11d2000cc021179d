// The shipped gameplay scene in every play mode, launched as the menus launch it: it loads
// without errors and each mode's test level comes up.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

struct ModeCase {
  int mode;
  const char* content;  // the level content that is switched on
  bool timed;
};

class GameplaySceneTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GameplaySceneTest, LaunchedLevelComesUpWithoutErrors) {
  const ModeCase& c = GetParam();
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = BV_DATA_ROOT;
  Runtime runtime(options);
  GameManager& game = GameManager::Instance(runtime);
  game.SessionStatus = 1;
  game.currentMode = c.mode;
  game.CurrentLevel = 1;
  ASSERT_TRUE(runtime.loadSceneNow(2)) << runtime.log().captured().back().text;
  runtime.advance(c.mode == 2 ? 9.0 : 0.5);  // mode 2 opens with an 8.3 s ride in the jeep

  for (const LogLine& line : runtime.log().captured()) {
    // Analytics stays off without the start-up scene's consent step.
    if (line.level == LogLevel::Error) {
      // The puzzle writes its level number as an error line when the board is built.
      if (c.mode == 8 && line.text == "1") continue;
      EXPECT_NE(line.text.find("Fire Base Not Ok To Use"), std::string::npos) << line.text;
    }
  }
  LevelManager* level = LevelManager::Instance(runtime);
  ASSERT_NE(level, nullptr);
  GameObject* content = runtime.findIncludingInactive(c.content);
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->activeInHierarchy());
  EXPECT_EQ(runtime.findIncludingInactive("HUD/Controls/Timer")->activeSelf(), c.timed);
  EXPECT_FALSE(runtime.findIncludingInactive("HUD/Controls/Light")->activeSelf());  // from the menus
  if (c.mode == 2) {
    EXPECT_EQ(level->PlayerMain->transform().parent(), &level->jeep->transform());
  }
  // The player can always pause, and no opaque cover stays over play once the level is up.
  if (c.mode == 1 || c.mode == 2 || c.mode == 4) {
    EXPECT_TRUE(runtime.findIncludingInactive("HUD/Controls/Pause")->activeInHierarchy());
  }
  if (c.mode == 1 || c.mode == 2 || c.mode == 4 || c.mode == 8) {
    runtime.advance(1.5);
    EXPECT_EQ(runtime.findIncludingInactive("Panels/BlackScreen"), nullptr);
  }
  if (c.mode == 4) {
    EXPECT_EQ(runtime.findIncludingInactive("Panels/Instructions/Text")->getComponent<ui::Text>()->text,
              "Find and select your mission");
  } else {
    EXPECT_GE(level->Objectives, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameplaySceneTest,
    ::testing::Values(ModeCase{1, "Levels/Mode1/Level1", false}, ModeCase{2, "Levels/Mode2/Level1", false},
                      ModeCase{3, "Levels/Mode3/Level1", false}, ModeCase{4, "Levels/FreeModeCity", false},
                      ModeCase{5, "Levels/Mode5/Level1", false}, ModeCase{6, "Levels/Mode6/Level1", false},
                      ModeCase{7, "Levels/Mode7/Level1", false}, ModeCase{8, "Levels/Mode8/Puzzle", true}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// A win that unlocks an item (mode 1 level 3 gives the second gun): the unlock pop-up comes up
// on the victory banner, and the reward panel, whose countdown ends in a rewarded ad, waits
// until the pop-up is closed instead of running unseen under it.
TEST(GameplaySceneUnlockTest, TheRewardPanelOpensOnlyOnceTheUnlockPopUpIsClosed) {
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = BV_DATA_ROOT;
  Runtime runtime(options);
  GameManager& game = GameManager::Instance(runtime);
  game.SessionStatus = 1;
  game.currentMode = 1;
  game.CurrentLevel = 3;
  ASSERT_TRUE(runtime.loadSceneNow(2));
  runtime.advance(0.5);
  auto shown = [&](const char* path) {
    GameObject* o = runtime.findIncludingInactive(path);
    return o && o->activeInHierarchy();
  };
  LevelManager::Instance(runtime)->LevelClear();
  runtime.advance(1.0);
  ASSERT_TRUE(shown("Panels/Unlock/PopUp"));
  runtime.advance(8.0);  // past the victory banner
  EXPECT_TRUE(shown("Panels/Unlock/PopUp"));
  EXPECT_FALSE(shown("Panels/Reward"));
  ASSERT_TRUE(runtime.service<ui::EventSystem>().click("Panels/Unlock/PopUp/NotNow"));
  runtime.advance(0.2);
  EXPECT_FALSE(shown("Panels/Unlock/PopUp"));
  EXPECT_TRUE(shown("Panels/Reward"));
}

}  // namespace
}  // namespace bv
