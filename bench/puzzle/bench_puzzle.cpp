// The solver on the largest board (5 x 5 shuffled as the levels above 80 are), and the cost of
// one tap on that board: a frame whose pointer press slides a piece, against a frame without
// a press (BM_Frame_NoTap). Run from the repository root (the puzzle prefab is read from
// data/, or from $BV_SOURCE_DIR/data).

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "level/register_level_types.h"
#include "platform/animation/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/random_source.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_render_types.h"
#include "puzzle/game_manager_puzzle.h"
#include "puzzle/register_puzzle_types.h"
#include "puzzle/sliding_solver.h"

namespace {

using bv::puzzle::SlidingBoard;

constexpr double kFrame = 1.0 / 60.0;

void BM_SolveLargestBoard(benchmark::State& state) {
  std::vector<SlidingBoard> boards;
  for (std::uint64_t seed = 1; seed <= 64; ++seed) {
    bv::kits::RandomSource random;
    random.seed(seed);
    SlidingBoard board(5);
    board.shuffle(random);
    boards.push_back(board);
  }
  size_t next = 0;
  size_t taps = 0;
  for (auto _ : state) {
    auto solution = bv::puzzle::solveSlidingBoard(boards[next++ % boards.size()]);
    taps += solution ? solution->size() : 0;
    benchmark::DoNotOptimize(solution);
  }
  state.counters["taps"] = benchmark::Counter(static_cast<double>(taps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SolveLargestBoard)->Unit(benchmark::kMicrosecond);

// A level-81 board from the real prefab, past its shuffle.
struct PuzzleRun {
  PuzzleRun() : runtime(options()) {
    bv::physics::registerPhysicsTypes();
    bv::render::registerRenderTypes();
    bv::audio::registerAudioTypes();
    bv::animation::registerAnimationTypes();
    bv::level::registerLevelTypes();  // the prefab's level-start calls
    bv::puzzle::registerPuzzleTypes();
    bv::GameManager::Instance(runtime).CurrentLevel = 81;
    if (bv::GameObject* prefab = runtime.prefab("prefabs/puzzle.json")) runtime.instantiate(*prefab);
    runtime.advance(0.3);
    puzzle = runtime.findObjectOfType<bv::puzzle::GameManagerPuzzle>();
  }
  static bv::RuntimeOptions options() {
    bv::RuntimeOptions o;
    const char* source = std::getenv("BV_SOURCE_DIR");
    o.dataRoot = source ? std::filesystem::path(source) / "data" : std::filesystem::path("data");
    return o;
  }
  // Why the board cannot be timed: the prefab did not load (the error is in the log), or it
  // built no board.
  std::string problem() {
    if (!puzzle) {
      for (const bv::LogLine& line : runtime.log().captured()) {
        if (line.level == bv::LogLevel::Error) return "the puzzle prefab did not load: " + line.text;
      }
      return "no puzzle prefab under the data folder";
    }
    if (puzzle->pieces.empty()) return "the puzzle built no board";
    return {};
  }
  // A press on a piece beside the empty cell, seen by the next frame.
  void pressBesideTheEmptyCell() {
    const int empty = puzzle->emptyLocation;
    const int cell = empty % puzzle->size > 0 ? empty - 1 : empty + 1;
    bv::Vector3 screen =
        bv::render::Camera::main(runtime)->worldToScreenPoint(puzzle->pieces[static_cast<size_t>(cell)]->position());
    runtime.service<bv::input::Input>().scripted().tap({screen.x, screen.y});
  }

  bv::Runtime runtime;
  bv::puzzle::GameManagerPuzzle* puzzle = nullptr;
};

void BM_Frame_Tap(benchmark::State& state) {
  PuzzleRun run;
  if (std::string problem = run.problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  int moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.runtime.tick(kFrame);  // the release of the last tap
    run.pressBesideTheEmptyCell();
    const int before = run.puzzle->emptyLocation;
    state.ResumeTiming();
    run.runtime.tick(kFrame);
    moves += run.puzzle->emptyLocation != before ? 1 : 0;
  }
  // A tap that slides nothing times an idle frame: that is a broken bench, not a figure.
  if (moves == 0) state.SkipWithError("the taps moved no piece");
}
BENCHMARK(BM_Frame_Tap)->Unit(benchmark::kMicrosecond);

void BM_Frame_NoTap(benchmark::State& state) {
  PuzzleRun run;
  if (std::string problem = run.problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  for (auto _ : state) run.runtime.tick(kFrame);
}
BENCHMARK(BM_Frame_NoTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BV_BENCH_MAIN()
