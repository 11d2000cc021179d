// The driving pilot in the shipped levels of the vehicle modes: each level starts with the
// player in the mode's vehicle (boat, truck, helicopter, bike), and riding it through the
// gates, only through the sticks, reaches the finish line and wins. The first level and the
// last (the longest run, against the clock) of each mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "app/game_setup.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/runtime.h"

namespace bv {
namespace {

constexpr double kLevelBudgetSeconds = 240.0;

struct Played {
  bool won = false;
  double seconds = 0;
  std::string problem;
};

Played play(int mode, int level) {
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                        ("bv_driving_pilot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dataDir;
  options.quiet = true;
  Played result;
  {
    std::unique_ptr<Runtime> runtime = app::makeGameRuntime(options);
    GameManager& game = GameManager::Instance(*runtime);
    game.SessionStatus = 1;
    game.currentMode = mode;
    game.CurrentLevel = level;
    if (!runtime->loadSceneNow(2)) return result;
    app::ScriptHooks hooks = app::makeScriptHooks(*runtime);
    app::autopilot::PilotContext context{*runtime, hooks, mode, level};
    std::unique_ptr<app::autopilot::LevelPilot> pilot = app::autopilot::makeLevelPilot(mode);
    LevelManager* controller = LevelManager::Instance(*runtime);
    while (runtime->time().time() < kLevelBudgetSeconds && !controller->isComplete) {
      runtime->advanceFrames(1);
      pilot->step(context);
    }
    result.won = controller->isComplete && !game.isLoose();
    result.seconds = runtime->time().time();
    result.problem = pilot->problem();
  }
  std::filesystem::remove_all(dataDir);
  return result;
}

TEST(DrivingPilotRun, FinishesTheFirstAndLastLevelOfEachVehicleModeByItsVehicle) {
  for (int mode : {3, 5, 6, 7}) {
    for (int level : {1, 20}) {
      Played played = play(mode, level);
      EXPECT_TRUE(played.won) << "mode " << mode << " level " << level << " after " << played.seconds
                              << " s: " << played.problem;
    }
  }
}

}  // namespace
}  // namespace bv
