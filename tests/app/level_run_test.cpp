// One level of the autopilot's run: the panels outside play are dealt with as a person would,
// the end panels decide the outcome, and a level that gets nowhere is lost on time.
#include "app/autopilot/level_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/script_driver.h"
#include "platform/core/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"

namespace bv::app::autopilot {
namespace {

Json levelPanel(const std::string& name, const std::vector<std::string>& buttons = {}) {
  Json children = Json::array();
  for (const std::string& button : buttons) {
    children.push_back({{"name", button}, {"components", Json::array({{{"type", "Button"}}})}});
  }
  children.push_back({{"name", "Text"}, {"components", Json::array({{{"type", "Text"}, {"text", name + " text"}}})}});
  return {{"name", name}, {"active", false}, {"children", children}};
}

// The gameplay scene's panels, all hidden; the test shows them as the level would.
class LevelRunTest : public ::testing::Test {
 protected:
  LevelRunTest() {
    ui::registerUiTypes();
    Json unlock = {{"name", "Unlock"}, {"children", Json::array({levelPanel("PopUp", {"Select", "NotNow", "Ok"})})}};
    Json panels = {{"name", "Panels"},
                   {"children", Json::array({levelPanel("Loading"), levelPanel("LevelFailed", {"Retry"}),
                                             levelPanel("LevelComplete", {"Next"}), unlock, levelPanel("Reward"),
                                             levelPanel("Victory"), levelPanel("Pause", {"Resume"}),
                                             levelPanel("Instructions", {"Continue1", "Continue2"}),
                                             levelPanel("FreeModePopUp", {"Continue"}),
                                             levelPanel("CallUI", {"Accept"})})}};
    EXPECT_TRUE(runtime.loadSceneJson({{"objects", Json::array({panels})}}, "level"));
    input.click = [this](const std::string& path) {
      clicks.push_back(path);
      return runtime.service<ui::EventSystem>().click(path).reason;
    };
    input.ad = [this](const std::string& outcome) {
      clicks.push_back("ad " + outcome);
      return std::string();
    };
  }
  void show(const std::string& path, bool shown = true) { runtime.findIncludingInactive(path)->setActive(shown); }
  // Frames of 1/60 s, the run stepped after each, as the player does.
  void play(LevelRun& run, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
      runtime.advanceFrames(1);
      run.step(runtime, input);
    }
  }

  Runtime runtime;
  ScriptHooks input;
  std::vector<std::string> clicks;
};

TEST_F(LevelRunTest, TakesTheWinPathThroughEveryPanel) {
  LevelRun run(runtime, 8, 5);
  play(run, 1.0);
  show("Panels/Instructions");
  show("Panels/Instructions/Continue2", false);
  play(run, 0.2);
  EXPECT_TRUE(clicks.empty()) << "read first";
  play(run, 0.2);
  // The next page is read too; a page still up is not pressed again at once.
  runtime.findIncludingInactive("Panels/Instructions/Text")->getComponent<ui::Text>()->text = "page 2";
  play(run, 0.4);
  play(run, 1.0);
  show("Panels/Instructions", false);
  show("Panels/Pause");
  play(run, 0.5);
  show("Panels/Pause", false);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Panels/Instructions/Continue1", "Panels/Instructions/Continue1",
                                              "Panels/Pause/Resume"}));

  // The victory banner with the unlock pop-up over it: the item is taken with its ad watched,
  // once while the ad plays.
  clicks.clear();
  const double victoryAt = runtime.time().gameSeconds();
  show("Panels/Victory");
  show("Panels/Unlock/PopUp");
  show("Panels/Unlock/PopUp/Ok", false);
  play(run, 2.0);
  show("Panels/Unlock/PopUp", false);
  play(run, 1.0);
  show("Panels/Victory", false);
  // The reward panel: its own ad, watched, chosen once however long the countdown runs.
  show("Panels/Reward");
  play(run, 5.0);
  EXPECT_EQ(run.outcome(), LevelOutcome::Playing);
  show("Panels/Reward", false);
  show("Panels/LevelComplete");
  play(run, 0.1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"ad watch", "Panels/Unlock/PopUp/Select", "ad watch"}));
  EXPECT_EQ(run.outcome(), LevelOutcome::Won);
  EXPECT_NEAR(run.seconds(), victoryAt, 0.05) << "game time to the victory banner";
}

TEST_F(LevelRunTest, AnAnnouncedModeIsOnlyAcknowledged) {
  LevelRun run(runtime, 8, 1);
  show("Panels/Unlock/PopUp");
  show("Panels/Unlock/PopUp/Select", false);
  show("Panels/Unlock/PopUp/NotNow", false);
  play(run, 0.5);
  EXPECT_EQ(clicks, std::vector<std::string>{"Panels/Unlock/PopUp/Ok"});
}

TEST_F(LevelRunTest, LostOnTheFailedPanelWithThePilotsReason) {
  LevelRun run(runtime, 8, 1);
  play(run, 0.5);
  show("Panels/LevelFailed");
  play(run, 0.1);
  EXPECT_EQ(run.outcome(), LevelOutcome::Lost);
  // The puzzle's pilot found no board in this scene.
  EXPECT_EQ(run.why(), "the level failed: no puzzle board on the screen");
}

TEST_F(LevelRunTest, LostWhenThereIsNoPilotOrTheTimeIsUp) {
  LevelRun unpiloted(runtime, 9, 1);  // every mode of the game has its pilot
  play(unpiloted, 0.1);
  EXPECT_EQ(unpiloted.outcome(), LevelOutcome::Lost);
  EXPECT_EQ(unpiloted.why(), "no pilot for mode 9");

  // A panel that never goes away holds the level no longer than its time.
  LevelRun stuck(runtime, 8, 1);
  show("Panels/Reward");
  play(stuck, LevelRun::kGameSecondsLimit - 1.0);
  EXPECT_EQ(stuck.outcome(), LevelOutcome::Playing);
  play(stuck, 2.0);
  EXPECT_EQ(stuck.outcome(), LevelOutcome::Lost);
  EXPECT_EQ(stuck.why().rfind("not won after 600 s of game time", 0), 0u) << stuck.why();

  // Game time standing still (time scale 0) is caught by frame time.
  show("Panels/Reward", false);
  runtime.time().setTimeScale(0.0f);
  LevelRun frozen(runtime, 8, 1);
  play(frozen, LevelRun::kFrameSecondsLimit + 1.0);
  EXPECT_EQ(frozen.outcome(), LevelOutcome::Lost);
  EXPECT_NE(frozen.why().find("game time stood still"), std::string::npos) << frozen.why();
}

}  // namespace
}  // namespace bv::app::autopilot
