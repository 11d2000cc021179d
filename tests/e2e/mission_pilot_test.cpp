// The free-mode pilot in the shipped city: it takes six calls in a row, one for each mission
// template the call system cycles through, and completes every one through the input layer;
// the getaway car is chased in a city car taken from the kerb, the rest is done on foot.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "app/autopilot/mission_pilot.h"
#include "app/game_setup.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/runtime.h"

namespace bv {
namespace {

// The real game runtime is driven frame by frame, with the pilot stepped after each frame, until
// six missions are reported done. The clock restarts after each one, so a stuck mission fails on
// its own budget and the message carries the pilot's own account of the problem. The names the
// pilot collected are compared at the end to prove that the six were different.
constexpr int kFreeModeTemplates = 6;
constexpr double kMissionBudgetSeconds = 300.0;

TEST(MissionPilotRun, CompletesEveryCallMissionOfTheCity) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("bv_mission_pilot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dataDir;
  options.quiet = true;
  std::unique_ptr<Runtime> runtime = app::makeGameRuntime(options);
  ASSERT_NE(runtime, nullptr);
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = 4;
  game.CurrentLevel = 1;
  ASSERT_TRUE(runtime->loadSceneNow(2));

  app::ScriptHooks hooks = app::makeScriptHooks(*runtime);
  app::autopilot::PilotContext context{*runtime, hooks, 4, 1};
  std::unique_ptr<app::autopilot::LevelPilot> made = app::autopilot::makeLevelPilot(4);
  auto* pilot = dynamic_cast<app::autopilot::MissionPilot*>(made.get());
  ASSERT_NE(pilot, nullptr);

  int done = 0;
  double missionStart = runtime->time().time();
  while (done < kFreeModeTemplates) {
    runtime->advanceFrames(1);
    pilot->step(context);
    ASSERT_FALSE(game.isLoose()) << "the free-mode level failed in mission " << done + 1;
    if (pilot->missionDone()) {
      ++done;
      runtime->log().info("mission " + pilot->missionsTaken().back() + " done in " +
                          std::to_string(runtime->time().time() - missionStart) + " s");
      const bool chase = pilot->missionsTaken().back().find("GetawayCar") != std::string::npos;
      EXPECT_EQ(pilot->playedHow(), chase ? "by car" : "on foot") << pilot->missionsTaken().back();
      missionStart = runtime->time().time();
      pilot->step(context);  // closes the pop-up
    }
    ASSERT_LT(runtime->time().time() - missionStart, kMissionBudgetSeconds)
        << "mission " << done + 1 << " ("
        << (pilot->missionsTaken().empty() ? "none taken" : pilot->missionsTaken().back())
        << ") not done: " << pilot->problem();
  }
  const std::set<std::string> distinct(pilot->missionsTaken().begin(), pilot->missionsTaken().end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kFreeModeTemplates));
  EXPECT_FALSE(LevelManager::Instance(*runtime)->isComplete);
  runtime.reset();
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace bv
