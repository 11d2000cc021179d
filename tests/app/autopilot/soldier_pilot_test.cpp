// The soldier pilot wins every level of modes 1 and 2, playing through the input layer only.
// Each level is launched as the menus launch it and played until a level-end panel shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "level/check_distance.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

struct LevelOutcome {
  bool won = false;
  double seconds = 0;
  std::string why;
  std::string how;      // the pilot's account: on foot, by bike, by car
  bool hasRun = false;  // the level has a ridden mission
};

bool panelShown(Runtime& runtime, const char* path) {
  GameObject* panel = runtime.findIncludingInactive(path);
  return panel && panel->activeInHierarchy();
}

// With BV_PILOT_TRACE set: once a second, where the player and the level's enemies are.
void traceLevel(Runtime& runtime, int mode, int levelNumber) {
  std::string line = "t=" + std::to_string(runtime.time().time());
  if (GameObject* body = runtime.findWithTag("Player")) {
    Vector3 p = body->transform().position();
    Vector3 f = body->transform().forward();
    line += " player (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
            ") facing (" + std::to_string(f.x) + ", " + std::to_string(f.z) + ")";
  } else if (GameObject* root = runtime.findIncludingInactive("PlayerMain"); root && root->transform().parent()) {
    const Transform& ride = *root->transform().parent();
    Vector3 p = ride.position();
    Vector3 f = ride.forward();
    line += " riding " + ride.gameObject().name() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
            std::to_string(p.z) + ") facing (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " + std::to_string(f.z) + ")";
  } else {
    line += " player hidden";
  }
  std::string levelPath = "Levels/Mode" + std::to_string(mode) + "/Level" + std::to_string(levelNumber);
  if (GameObject* level = runtime.find(levelPath)) {
    for (Transform* group : level->transform().children()) {
      if (!group->gameObject().activeInHierarchy()) continue;
      for (Transform* item : group->children()) {
        if (!item->gameObject().activeInHierarchy()) continue;
        Vector3 q = item->position();
        line += " | " + item->gameObject().name() + "[" + item->gameObject().tag() + "] (" +
                std::to_string(static_cast<int>(q.x)) + ", " + std::to_string(static_cast<int>(q.z)) + ")";
      }
    }
  }
  auto& in = runtime.service<input::Input>();
  line += " move (" + std::to_string(in.getAxisRaw("Horizontal")) + ", " + std::to_string(in.getAxisRaw("Vertical")) + ")";
  if (GameObject* ammo = runtime.find("PlayerRoot/PlayerMain/FpsHud/AmmoText")) {
    if (auto* text = ammo->getComponent<ui::Text>()) line += " ammo " + text->text;
  }
  for (const char* panel : {"Panels/Instructions", "Panels/Victory", "Panels/LevelFailed"}) {
    if (panelShown(runtime, panel)) line += std::string(" [") + panel + "]";
  }
  std::printf("%s\n", line.c_str());
}

LevelOutcome playLevel(int mode, int levelNumber) {
  // The game's own runtime set-up (navigation bake, physics step, services), with a fresh
  // player data folder for each level.
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = std::filesystem::temp_directory_path() /
                    ("bv_soldier_pilot_" + std::to_string(::getpid()) + "_" +
                     std::to_string(mode) + "_" + std::to_string(levelNumber));
  options.quiet = true;
  std::filesystem::remove_all(options.dataDir);
  std::unique_ptr<Runtime> owner = app::makeGameRuntime(options);
  if (!owner) return {false, 0, "the game's runtime could not be set up"};
  Runtime& runtime = *owner;
  GameManager& game = GameManager::Instance(runtime);
  game.SessionStatus = 1;
  game.currentMode = mode;
  game.CurrentLevel = levelNumber;
  LevelOutcome outcome;
  if (!runtime.loadSceneNow(2)) {
    outcome.why = "the gameplay scene did not load";
    return outcome;
  }
  // A ridden mission: a checkpoint run's finish line, a chase or an escort (a catch
  // distance). Read before play: a caught chase goes with its car.
  const std::string levelPath = "Levels/Mode" + std::to_string(mode) + "/Level" + std::to_string(levelNumber);
  if (GameObject* level = runtime.findIncludingInactive(levelPath)) {
    for (Transform* mission : level->transform().children()) {
      for (Transform* item : mission->children()) {
        if (item->gameObject().name() == "Finish" || item->gameObject().getComponent<CheckDistance>()) {
          outcome.hasRun = true;
        }
      }
    }
  }
  app::ScriptHooks hooks = app::makeScriptHooks(runtime);
  app::autopilot::PilotContext context{runtime, hooks, mode, levelNumber};
  std::unique_ptr<app::autopilot::LevelPilot> pilot = app::autopilot::makeLevelPilot(mode);
  const double limit = std::getenv("BV_PILOT_LIMIT") ? std::atof(std::getenv("BV_PILOT_LIMIT")) : 420.0;  // the longest time limit of any level, and more
  const double start = runtime.time().time();
  while (runtime.time().time() - start < limit) {
    runtime.advanceFrames(1);
    if (panelShown(runtime, "Panels/Victory") || panelShown(runtime, "Panels/Reward")) {
      outcome.won = true;
      break;
    }
    if (panelShown(runtime, "Panels/LevelFailed")) {
      outcome.why = "the level failed";
      break;
    }
    pilot->step(context);
    if (std::getenv("BV_PILOT_TRACE") && runtime.time().frameCount() % 60 == 0) traceLevel(runtime, mode, levelNumber);
  }
  outcome.seconds = runtime.time().time() - start;
  outcome.how = pilot->playedHow();
  if (std::getenv("BV_PILOT_TRACE")) {
    for (const LogLine& line : runtime.log().captured()) {
      if (line.level >= LogLevel::Warning) std::printf("log: %s\n", line.text.c_str());
    }
  }
  if (!outcome.won && outcome.why.empty()) outcome.why = "time ran out";
  if (!outcome.won && !pilot->problem().empty()) outcome.why += ": " + pilot->problem();
  owner.reset();
  std::filesystem::remove_all(options.dataDir);
  return outcome;
}

struct LevelCase {
  int mode;
  int level;
};

class SoldierPilotTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SoldierPilotTest, WinsTheLevel) {
  const LevelCase& c = GetParam();
  LevelOutcome outcome = playLevel(c.mode, c.level);
  EXPECT_TRUE(outcome.won) << "mode " << c.mode << " level " << c.level << ": " << outcome.why
                           << " after " << outcome.seconds << " s";
  std::printf("mode %d level %d: %s in %.1f s of game time, %s\n", c.mode, c.level,
              outcome.won ? "won" : "lost", outcome.seconds, outcome.how.c_str());
  // Checkpoint runs, chases and escorts are ridden on the level's vehicle; the other levels
  // are fought on foot.
  if (outcome.won) {
    EXPECT_EQ(outcome.how, outcome.hasRun ? (c.mode == 1 ? "by bike" : "by car") : "on foot")
        << "mode " << c.mode << " level " << c.level;
  }
}

std::vector<LevelCase> allLevels() {
  std::vector<LevelCase> cases;
  for (int mode : {1, 2}) {
    for (int level = 1; level <= 20; ++level) cases.push_back({mode, level});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, SoldierPilotTest, ::testing::ValuesIn(allLevels()),
                         [](const auto& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace bv
