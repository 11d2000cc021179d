// One frame of the busiest level of the gameplay scene, launched as the menus launch it: the
// level with the most creatures, gunmen, guards, civilians and driven cars in play at once
// after its opening (every level is launched and counted, so the choice follows the content
// as it grows), or the level named by BV_BENCH_MODE (and BV_BENCH_LEVEL). Reports the frame's cost (frames per second
// headless as the items rate), then where the frame's time goes: each phase of the frame, each
// subsystem's hook and the most expensive component callbacks, from the runtime's frame profile.
//
//   taskset -c 3 build/release/bench/gameplay/bench_gameplay

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/runtime.h"

namespace bv {
namespace {

std::filesystem::path benchDataRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : BV_SOURCE_DIR_DEFAULT) / "data";
}

// What makes a level busy, by the component that drives each actor.
const std::map<std::string, std::string>& actorRoles() {
  static const std::map<std::string, std::string> roles = {
      {"EnemyAIAgent", "creatures"},       {"EnemyAi", "gunmen"},           {"Patrol_1", "guards"},
      {"PapulationScript", "civilians"},   {"CheckVoilanceArea", "civilians"}, {"CarAIDriver", "cars"}};
  return roles;
}

struct LevelChoice {
  int mode = 1;
  int level = 1;
  std::map<std::string, int> actors;  // by role
  int total = 0;
  std::string describe() const {
    std::string text = "mode " + std::to_string(mode) + " level " + std::to_string(level) + ":";
    for (const auto& [role, count] : actors) text += " " + std::to_string(count) + " " + role;
    return text + (actors.empty() ? " no actors" : "");
  }
};

// The actors in play: active objects with an enabled actor component.
void countActorsInPlay(Runtime& runtime, LevelChoice& choice) {
  for (GameObject* object : runtime.objectsInScenes()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      auto role = actorRoles().find(component->typeInfo().name);
      if (role == actorRoles().end()) continue;
      auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
      if (behaviour && !behaviour->enabled()) continue;
      choice.actors[role->second] += 1;
      choice.total += 1;
    }
  }
}

std::unique_ptr<Runtime> launchBenchLevel(int mode, int level) {
  app::registerAllTypes();
  RuntimeOptions options;
  options.dataRoot = benchDataRoot();
  auto runtime = std::make_unique<Runtime>(options);
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = mode;
  game.CurrentLevel = level;
  if (!runtime->loadSceneNow(2)) {
    std::fprintf(stderr, "the gameplay scene does not load\n");
    std::exit(1);
  }
  return runtime;
}

int envNumber(const char* name) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : 0;
}

std::unique_ptr<Runtime> launchPastOpening(int mode, int level) {
  auto runtime = launchBenchLevel(mode, level);
  // Mode 2 rides in the jeep for 8.3 s before its level is switched on.
  runtime->advance(mode == 2 ? 9.5 : 2.0);
  return runtime;
}

// The level with the most actors in play at once once its opening is over (each level is
// launched and counted), or the one the environment names.
const LevelChoice& benchLevel() {
  static const LevelChoice chosen = [] {
    std::vector<std::pair<int, int>> candidates;
    {
      auto runtime = launchBenchLevel(1, 1);
      LevelManager* controller = LevelManager::Instance(*runtime);
      if (!controller) return LevelChoice{};
      // A quick run (ctest) times the first level rather than launching every one.
      const int wantedMode = bench::quickRun() ? 1 : envNumber("BV_BENCH_MODE");
      const int wantedLevel = bench::quickRun() ? 1 : envNumber("BV_BENCH_LEVEL");
      for (std::size_t m = 0; m < controller->modes.size(); ++m) {
        for (std::size_t l = 0; l < controller->modes[m].levelData.size(); ++l) {
          int mode = static_cast<int>(m + 1), level = static_cast<int>(l + 1);
          if (wantedMode && (mode != wantedMode || (wantedLevel && level != wantedLevel))) continue;
          candidates.emplace_back(mode, level);
        }
      }
    }
    LevelChoice best;
    bool found = false;
    for (auto [mode, level] : candidates) {
      LevelChoice c;
      c.mode = mode;
      c.level = level;
      countActorsInPlay(*launchPastOpening(mode, level), c);
      if (!found || c.total > best.total) best = c;
      found = true;
    }
    return best;
  }();
  return chosen;
}

std::unique_ptr<Runtime> launchBusiest() {
  const LevelChoice& c = benchLevel();
  return launchPastOpening(c.mode, c.level);
}

bool levelOver(Runtime& runtime) {
  LevelManager* level = LevelManager::Instance(runtime);
  return !level || level->isComplete;
}

// Frames of the level; a level that ends (won, or the player caught) is launched again,
// untimed, so every timed frame is one of the level in play.
template <class PerFrame>
void playFrames(benchmark::State& state, std::unique_ptr<Runtime>& runtime, PerFrame&& afterRelaunch) {
  const double step = runtime->frameInterval();
  for (auto _ : state) {
    runtime->tick(step);
    if (levelOver(*runtime)) {
      state.PauseTiming();
      runtime = launchBusiest();
      afterRelaunch(*runtime);
      state.ResumeTiming();
    }
  }
}

void BM_BusiestLevelFrame(benchmark::State& state) {
  auto runtime = launchBusiest();
  playFrames(state, runtime, [](Runtime&) {});
  state.SetItemsProcessed(state.iterations());  // items per second = headless frames per second
  state.SetLabel(benchLevel().describe());
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

// The same frames with the profile on, reported as microseconds per frame for each phase.
void BM_BusiestLevelFrameByPhase(benchmark::State& state) {
  auto runtime = launchBusiest();
  runtime->profile().setEnabled(true);
  playFrames(state, runtime, [&](Runtime& fresh) { fresh.profile().setEnabled(true); });
  const FrameProfile& p = runtime->profile();
  if (p.frames() == 0) return;
  const double perFrame = 1e6 / static_cast<double>(p.frames());
  for (int i = 0; i < static_cast<int>(FramePhase::Count); ++i) {
    auto phase = static_cast<FramePhase>(i);
    double us = p.phaseSeconds(phase) * perFrame;
    if (us >= 0.05) state.counters[framePhaseName(phase)] = us;
  }
  state.SetLabel(benchLevel().describe());
}
BENCHMARK(BM_BusiestLevelFrameByPhase)->Unit(benchmark::kMicrosecond);

void printEntries(const char* title, const std::vector<FrameProfile::Entry>& entries, std::uint64_t frames,
                  std::size_t limit) {
  std::printf("%s\n", title);
  for (std::size_t i = 0; i < entries.size() && i < limit; ++i) {
    if (entries[i].seconds * 1e6 / static_cast<double>(frames) < 0.05) break;  // hooks a subsystem leaves empty
    std::printf("  %-44s %9.1f us/frame  %7.2f calls/frame\n", entries[i].name.c_str(),
                entries[i].seconds * 1e6 / static_cast<double>(frames),
                static_cast<double>(entries[i].calls) / static_cast<double>(frames));
  }
}

// A readable breakdown of 600 frames (10 s of play), untimed by the benchmark library.
void printBreakdown() {
  constexpr int kFrames = 600;
  auto runtime = launchBusiest();
  runtime->profile().setEnabled(true);
  runtime->advanceFrames(kFrames);
  const FrameProfile& p = runtime->profile();
  const auto frames = p.frames();
  if (frames == 0) return;
  std::printf("\nBreakdown of %llu frames of %s (%s)\n", static_cast<unsigned long long>(frames),
              benchLevel().describe().c_str(), levelOver(*runtime) ? "the level ended meanwhile" : "in play");
  std::printf("whole frame %.1f us (%.0f headless frames per second)\n", p.frameSeconds() * 1e6 / frames,
              frames / p.frameSeconds());
  std::printf("phases\n");
  for (int i = 0; i < static_cast<int>(FramePhase::Count); ++i) {
    auto phase = static_cast<FramePhase>(i);
    std::printf("  %-44s %9.1f us/frame\n", framePhaseName(phase), p.phaseSeconds(phase) * 1e6 / frames);
  }
  printEntries("subsystem hooks", p.subsystemHooks(), frames, 16);

  auto detailed = launchBusiest();
  detailed->profile().setEnabled(true, true);
  detailed->advanceFrames(kFrames);
  printEntries("component callbacks (timed one by one, so a little slower)", detailed->profile().componentCallbacks(),
               detailed->profile().frames(), 16);
}

}  // namespace
}  // namespace bv

int main(int argc, char** argv) { return bv::bench::runBenchmarks(argc, argv, bv::printBreakdown); }
