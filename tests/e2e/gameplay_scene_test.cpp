// The shipped gameplay scene in every play mode, launched as the menus launch it: it loads
// without errors and each mode's test level comes up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/audio/audio_source.h"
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

// The gameplay scene launched as the menus launch a level.
std::unique_ptr<Runtime> launch(int mode, int level) {
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = BV_DATA_ROOT;
  auto runtime = std::make_unique<Runtime>(options);
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = mode;
  game.CurrentLevel = level;
  return runtime->loadSceneNow(2) ? std::move(runtime) : nullptr;
}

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

// The ridden chase of mode 1 level 8, left alone: the getaway car drives its route, opens the
// rider's gate on the way, and its reaching the route's end loses the level.
TEST(GameplayChase, TheGetawayCarThatReachesTheEndOfItsRouteLosesTheLevel) {
  std::unique_ptr<Runtime> launched = launch(1, 8);
  ASSERT_NE(launched, nullptr);
  Runtime& runtime = *launched;
  GameManager& game = GameManager::Instance(runtime);
  const std::string chase = "Levels/Mode1/Level8/Mission1/";
  GameObject* car = runtime.findIncludingInactive(chase + "GetawayCar");
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->compareTag("EndGame"));
  bool gateOpened = false;
  for (double t = 0; t < 120.0 && !game.isLoose(); t += 0.5) {
    runtime.advance(0.5);
    if (GameObject* marker = runtime.find(chase + "CarGate/Marker0")) gateOpened = gateOpened || marker->activeInHierarchy();
  }
  EXPECT_TRUE(gateOpened) << "the car crossed its gate";
  EXPECT_TRUE(game.isLoose()) << "the car got away at " << car->transform().position().x << ", "
                              << car->transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameplaySceneTest,
    ::testing::Values(ModeCase{1, "Levels/Mode1/Level1", false}, ModeCase{2, "Levels/Mode2/Level1", false},
                      ModeCase{3, "Levels/Mode3/Level1", false}, ModeCase{4, "Levels/FreeModeCity", false},
                      ModeCase{5, "Levels/Mode5/Level1", false}, ModeCase{6, "Levels/Mode6/Level1", false},
                      ModeCase{7, "Levels/Mode7/Level1", false}, ModeCase{8, "Levels/Mode8/Puzzle", true}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// One level of the shipped gameplay scene, launched as the menus launch it.
class ShippedLevelTest : public ::testing::Test {
 protected:
  ShippedLevelTest() { app::registerAllTypes(); }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.dataRoot = BV_DATA_ROOT;
    return o;
  }
  void launch(int mode, int level) {
    GameManager& game = GameManager::Instance(runtime);
    game.SessionStatus = 1;
    game.currentMode = mode;
    game.CurrentLevel = level;
    ASSERT_TRUE(runtime.loadSceneNow(2));
  }
  bool shown(const char* path) {
    GameObject* o = runtime.findIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
  Runtime runtime{options()};
};

// A win that unlocks an item (mode 1 level 3 gives the second gun): the unlock pop-up comes up
// on the victory banner, and the reward panel, whose countdown ends in a rewarded ad, waits
// until the pop-up is closed instead of running unseen under it.
TEST_F(ShippedLevelTest, TheRewardPanelOpensOnlyOnceTheUnlockPopUpIsClosed) {
  launch(1, 3);
  runtime.advance(0.5);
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

// The mode-2 opening can be skipped: its skip button opens the dialog (the game stops), and
// the reward for the skip ends the opening at once. Played once, the opening brings the timed
// skip offer the next time.
TEST_F(ShippedLevelTest, TheModeTwoOpeningCanBeSkippedAndARepeatOffersTheSkip) {
  launch(2, 1);
  runtime.advance(1.0);
  ASSERT_TRUE(shown("Panels/CutSceneSkip"));
  EXPECT_FALSE(shown("Panels/SkipOffer"));  // the first time it plays
  ASSERT_TRUE(runtime.service<ui::EventSystem>().click("Panels/CutSceneSkip/Skip"));
  runtime.advanceFrames(1);
  EXPECT_TRUE(shown("Panels/SkipDialog"));
  EXPECT_EQ(runtime.time().timeScale(), 0.0f);
  LevelManager* level = LevelManager::Instance(runtime);
  level->RewardedVideoComplete();  // the video watched to its end
  ASSERT_TRUE(runtime.service<ui::EventSystem>().click("Panels/SkipDialog/Cancel"));
  runtime.advance(0.5);
  EXPECT_EQ(runtime.time().timeScale(), 1.0f);
  EXPECT_FALSE(shown("Panels/CutSceneSkip"));
  EXPECT_TRUE(shown("Levels/Mode2/Level1"));  // 1.5 s in, not 8.3
  EXPECT_EQ(level->PlayerMain->transform().parent(), &level->jeep->transform());
  runtime.advance(2.0);  // a skipped opening runs the same end steps
  EXPECT_TRUE(shown("Sounds/BgVoiceOver"));

  ASSERT_TRUE(runtime.loadSceneNow(2));  // a retry
  runtime.advance(1.0);
  EXPECT_TRUE(shown("Panels/SkipOffer"));
}

// The opening plays with no radio chatter; at its end the player is on the jeep with the HUD
// shown, and the chatter comes back 2 s later, its first line 4 s after that.
TEST_F(ShippedLevelTest, TheRadioIsSilentThroughTheModeTwoOpeningAndReturnsAfterIt) {
  launch(2, 1);
  GameObject* radio = runtime.findIncludingInactive("Sounds/BgVoiceOver");
  ASSERT_TRUE(radio);
  auto* source = radio->getComponent<audio::AudioSource>();
  runtime.advance(8.0);  // the opening lasts 8.3 s
  EXPECT_FALSE(radio->activeSelf());
  EXPECT_FALSE(source->isPlaying());
  runtime.advance(1.0);
  LevelManager* level = LevelManager::Instance(runtime);
  EXPECT_EQ(level->PlayerMain->transform().parent(), &level->jeep->transform());
  Transform* hud = level->PlayerMain->transform().find("FpsHud");
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->gameObject().activeInHierarchy());
  EXPECT_FALSE(radio->activeSelf());
  runtime.advance(1.5);
  EXPECT_TRUE(radio->activeSelf());
  EXPECT_FALSE(source->isPlaying());
  runtime.advance(4.0);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace bv
