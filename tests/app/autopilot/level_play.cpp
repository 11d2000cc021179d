/*
 * Plays one level in a fresh game runtime and reports how it ended. playLevel selects the mode and
 * level, loads the scene and advances it frame by frame, taking the result from the panels on show
 * and letting an optional pilot act after each check. The helpers find objects by path, tag or
 * name in the running scene, so renaming those in the scene changes what they report. An
 * environment variable turns on a printed trace of positions and warnings.
 */
#include "app/autopilot/level_play.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "combat/playercontroller.h"
#include "level/check_distance.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace bv::test {
namespace {

// A missing panel reads as not shown, and so does one that is switched on below an inactive
// parent.
bool panelShown(Runtime& runtime, const char* path) {
  GameObject* panel = runtime.findIncludingInactive(path);
  return panel && panel->activeInHierarchy();
}

// The body is found while it is shown (the bullet camera hides it at the end of a won hunt).
float playerHealth(Runtime& runtime, float lastSeen) {
  // Without a tagged body, or with one that has no playercontroller, the caller's last reading is
  // returned, so a hidden player does not look like one with no health.
  GameObject* body = runtime.findWithTag("Player");
  const auto* player = body ? body->getComponent<playercontroller>() : nullptr;
  return player ? player->hitpoints : lastSeen;
}

// With BV_PILOT_TRACE set: once a second, where the player and the level's enemies are.
void traceLevel(Runtime& runtime, int mode, int levelNumber) {
  std::string line = "t=" + std::to_string(runtime.time().time());
  if (GameObject* body = runtime.findWithTag("Player")) {
    Vector3 p = body->transform().position();
    Vector3 f = body->transform().forward();
    line += " player (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
            ") facing (" + std::to_string(f.x) + ", " + std::to_string(f.z) + ") health " +
            std::to_string(static_cast<int>(playerHealth(runtime, 0.0f)));
  } else if (GameObject* root = runtime.findIncludingInactive("PlayerMain"); root && root->transform().parent()) {
    // With no tagged body found, a player root that has a parent counts as riding, and that parent
    // is reported as the ride.
    const Transform& ride = *root->transform().parent();
    const Vector3 p = ride.position();
    line += " riding " + ride.gameObject().name() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
            ", " + std::to_string(p.z) + ") facing (" + std::to_string(ride.forward().x) + ", " + std::to_string(ride.forward().z) + ")";
  } else {
    line += " player hidden";
  }
  std::string levelPath = "Levels/Mode" + std::to_string(mode) + "/Level" + std::to_string(levelNumber);
  if (GameObject* level = runtime.find(levelPath)) {
    // Goes two levels down, groups and then their items, and skips whatever is inactive at either
    // level.
    for (Transform* group : level->transform().children()) {
      if (!group->gameObject().activeInHierarchy()) continue;
      for (Transform* item : group->children()) {
        if (!item->gameObject().activeInHierarchy()) continue;
        Vector3 q = item->position();
        // The casts cut towards zero, so an item at x 12.9 prints 12 and one at -3.7 prints -3.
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

}  // namespace

// A checkpoint run's finish line, a chase or an escort (a catch distance) among the level's
// missions. Read before play: a caught chase goes with its car.
bool hasRiddenMission(Runtime& runtime, int mode, int levelNumber) {
  // Mode 2, level 5 looks for "Levels/Mode2/Level5". Inactive objects are included, since
  // playLevel asks before it has advanced a frame.
  GameObject* level = runtime.findIncludingInactive("Levels/Mode" + std::to_string(mode) + "/Level" +
                                                    std::to_string(levelNumber));
  if (!level) return false;
  for (Transform* mission : level->transform().children()) {
    for (Transform* item : mission->children()) {
      if (item->gameObject().name() == "Finish" || item->gameObject().getComponent<CheckDistance>()) return true;
    }
  }
  return false;
}

LevelOutcome playLevel(int mode, int levelNumber, bool piloted, double limitSeconds) {
  // The game's own runtime set-up (navigation bake, physics step, services), with a fresh
  // player data folder for each level.
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  // Process id, mode and level make the name unique among concurrent runs: process 4321 with mode
  // 2, level 5 uses bv_level_play_4321_2_5.
  options.dataDir = std::filesystem::temp_directory_path() /
                    ("bv_level_play_" + std::to_string(::getpid()) + "_" + std::to_string(mode) +
                     "_" + std::to_string(levelNumber));
  options.quiet = true;
  // Process ids get reused, so a folder left by an earlier run could otherwise bring its saved
  // data into this one.
  std::filesystem::remove_all(options.dataDir);
  std::unique_ptr<Runtime> owner = app::makeGameRuntime(options);
  LevelOutcome outcome;
  if (!owner) {
    outcome.why = "the game's runtime could not be set up";
    return outcome;
  }
  Runtime& runtime = *owner;
  GameManager& game = GameManager::Instance(runtime);
  game.SessionStatus = 1;
  // Mode and level are set before the scene loads because its components read them as they start,
  // as LevelVehicle does with currentMode.
  game.currentMode = mode;
  game.CurrentLevel = levelNumber;
  if (!runtime.loadSceneNow(2)) {
    outcome.why = "the gameplay scene did not load";
    return outcome;
  }
  outcome.ridden = hasRiddenMission(runtime, mode, levelNumber);
  app::ScriptHooks hooks = app::makeScriptHooks(runtime);
  app::autopilot::PilotContext context{runtime, hooks, mode, levelNumber};
  // A null pilot means no input is given, so the player stands still for the whole run.
  std::unique_ptr<app::autopilot::LevelPilot> pilot =
      piloted ? app::autopilot::makeLevelPilot(mode) : nullptr;
  const bool trace = std::getenv("BV_PILOT_TRACE") != nullptr;
  const double start = runtime.time().time();
  outcome.healthAtStart = playerHealth(runtime, 0.0f);
  outcome.healthLeft = outcome.healthAtStart;
  // The limit counts game time, not wall time. It is tested before each frame, so the reported
  // seconds can pass it by up to one frame.
  while (runtime.time().time() - start < limitSeconds) {
    runtime.advanceFrames(1);
    // Health is read before the panels are checked, so the frame that ends the level is included.
    outcome.healthLeft = playerHealth(runtime, outcome.healthLeft);
    // The winning panels are tested first: if a winning and a losing panel were up in the same
    // frame, the run would count as won.
    if (panelShown(runtime, "Panels/Victory") || panelShown(runtime, "Panels/Reward")) {
      outcome.won = true;
      break;
    }
    if (panelShown(runtime, "Panels/LevelFailed")) {
      outcome.lost = true;
      outcome.why = "the level failed";
      break;
    }
    if (pilot) pilot->step(context);
    // Counts frames, so the trace comes once a second only at 60 frames per second.
    if (trace && runtime.time().frameCount() % 60 == 0) traceLevel(runtime, mode, levelNumber);
  }
  outcome.seconds = runtime.time().time() - start;
  // Copied out while the runtime still exists; it is destroyed further down.
  outcome.cause = game.lossCause;
  outcome.how = pilot ? pilot->playedHow() : "on foot";
  if (trace) {
    for (const LogLine& line : runtime.log().captured()) {
      if (line.level >= LogLevel::Warning) std::printf("log: %s\n", line.text.c_str());
    }
  }
  // An empty reason here means the loop ended on its time limit. A pilot's problem is appended to
  // whichever reason stands, giving "time ran out: " or "the level failed: " followed by its text.
  if (!outcome.won && outcome.why.empty()) outcome.why = "time ran out";
  if (!outcome.won && pilot && !pilot->problem().empty()) outcome.why += ": " + pilot->problem();
  // The runtime goes before its data folder, so anything it writes while shutting down is removed
  // too. The references taken from it, such as game and context, must not be used after this.
  owner.reset();
  std::filesystem::remove_all(options.dataDir);
  return outcome;
}

}  // namespace bv::test
