// The autopilot's shared skills on the shipped gameplay scene (mode 1, level 4: a street with
// its first checkpoint gate ahead): aiming settles on a point, the walker reaches a point
// round a corner, walls block the line of sight, hidden buttons are not pressed, and the
// first step releases what an earlier pilot left held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/autopilot/pilot_skills.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace bv {
namespace {

class PilotSkillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("BV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    options.dataRoot = std::filesystem::path(source) / "data";
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("bv_pilot_skills_" + std::to_string(::getpid()));
    options.quiet = true;
    std::filesystem::remove_all(options.dataDir);
    owner = app::makeGameRuntime(options);
    ASSERT_NE(owner, nullptr);
    GameManager& game = GameManager::Instance(*owner);
    game.SessionStatus = 1;
    game.currentMode = 1;
    game.CurrentLevel = 4;
    ASSERT_TRUE(owner->loadSceneNow(2));
    hooks = app::makeScriptHooks(*owner);
    context = std::make_unique<app::autopilot::PilotContext>(
        app::autopilot::PilotContext{*owner, hooks, 1, 4});
    owner->advance(2.5);  // the level's briefing closes by itself
  }
  void TearDown() override {
    owner.reset();
    std::filesystem::remove_all(options.dataDir);
  }
  // One frame with the skills' requests of `act`.
  template <class Act>
  void frame(Act act) {
    skills.begin(*context);
    act();
    skills.end();
    owner->advanceFrames(1);
  }

  app::Options options;
  std::unique_ptr<Runtime> owner;
  app::ScriptHooks hooks;
  std::unique_ptr<app::autopilot::PilotContext> context;
  app::autopilot::PilotSkills skills;
};

TEST_F(PilotSkillsTest, AimingSettlesOnAPointBesideAndAbove) {
  skills.begin(*context);
  std::optional<app::autopilot::PlayerView> view = skills.playerView();
  ASSERT_TRUE(view);
  // 40 degrees to the right of the view and 10 degrees up, 20 m away.
  Vector3 right = Vector3::cross(Vector3::up(), view->forward).normalized();
  Vector3 point = view->eye + (view->forward * 0.766f + right * 0.643f) * 20.0f + Vector3{0, 3.5f, 0};
  float error = 180.0f;
  for (int i = 0; i < 60; ++i) frame([&] { error = skills.aimAt(point); });
  skills.begin(*context);
  EXPECT_LT(skills.aimAt(point), 1.0f);
  EXPECT_LT(error, 2.0f);
}

TEST_F(PilotSkillsTest, WalkerReachesAPointRoundTheCorner) {
  // From the spawn (crossing 1, 1) east to crossing (2, 1), then north up the next street.
  const Vector3 goal{97.0f, 0.1f, 80.0f};
  skills.begin(*context);
  ASSERT_TRUE(skills.pathLength(goal));
  bool arrived = false;
  for (int i = 0; i < 60 * 40 && !arrived; ++i) frame([&] { arrived = skills.walkTo(goal, 1.0f); });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(skills.lastPathFailed());
}

TEST_F(PilotSkillsTest, BuildingsBlockTheLineOfSightAndTheStreetDoesNot) {
  skills.begin(*context);
  std::optional<app::autopilot::PlayerView> view = skills.playerView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(skills.clearLineOfSight(view->eye + Vector3{30.0f, 0, 0}, nullptr, 0.6f));  // down the street
  EXPECT_FALSE(skills.clearLineOfSight(Vector3{74.0f, 2.0f, 74.0f}));  // inside the block beyond
}

TEST_F(PilotSkillsTest, HiddenButtonsAreNotPressed) {
  skills.begin(*context);
  EXPECT_FALSE(skills.buttonReady("Panels/LevelComplete/Next"));
  EXPECT_NE(skills.press("Panels/LevelComplete/Next"), "");
  EXPECT_FALSE(skills.textShown("Panels/LevelComplete/Title"));

  // A button under a panel cannot be pressed, as a person's tap would land on the panel; the
  // script hook the pilot presses through names the panel.
  EXPECT_TRUE(skills.buttonReady("HUD/Controls/Pause"));
  owner->find("Panels")->transform().find("Pause")->gameObject().setActive(true);
  owner->advanceFrames(1);
  EXPECT_FALSE(skills.buttonReady("HUD/Controls/Pause"));
  EXPECT_NE(skills.press("HUD/Controls/Pause"), "");
  EXPECT_NE(hooks.click("HUD/Controls/Pause").find("is covered by Panels/Pause"), std::string::npos);
}

TEST_F(PilotSkillsTest, TheFirstStepReleasesButtonsAnEarlierPilotHeld) {
  auto& in = owner->service<input::Input>();
  hooks.button("Fire1", true);
  owner->advanceFrames(1);
  ASSERT_TRUE(in.getButton("Fire1"));
  frame([] {});  // a fresh pilot that does not fire
  owner->advanceFrames(1);
  EXPECT_FALSE(in.getButton("Fire1"));
}

}  // namespace
}  // namespace bv
