// The puzzle mode's pilot: it reads the board from where the drawn pieces lie and solves it
// with taps through the input layer, as a finger on the screen would.
#include "app/autopilot/puzzle_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/script_driver.h"
#include "app/tap_point.h"
#include "platform/kits/random_source.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/sliding_solver.h"

namespace bv::app::autopilot {
namespace {

// A board of `size` x `size` cells with the pieces laid where `cells` puts them (cell index ->
// home index); the piece whose home is the last cell is not drawn, and neither are those in
// `hidden`.
Json laidOutBoard(int size, const std::vector<int>& cells, const std::vector<int>& hidden = {}) {
  Json pieces = Json::array();
  const float w = 1.0f / static_cast<float>(size);
  for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
    const int home = cells[static_cast<size_t>(cell)];
    const int r = cell / size, c = cell % size;
    const bool drawn = home != size * size - 1 && std::find(hidden.begin(), hidden.end(), home) == hidden.end();
    pieces.push_back({{"name", std::to_string(home)},
                      {"position", {2 * w * c - 1 + w, 1 - 2 * w * r - w, 0}},
                      {"components", Json::array({{{"type", "MeshRenderer"}, {"enabled", drawn}}})}});
  }
  return {{"objects", Json::array({{{"name", "Board"}, {"children", pieces}}})}};
}

TEST(PuzzlePilotTest, ReadsTheBoardFromWhereTheDrawnPiecesLie) {
  render::registerRenderTypes();
  struct Case {
    const char* what;
    int size;
    std::vector<int> cells;
    std::vector<int> hidden;
    std::optional<std::vector<int>> read;
  };
  const std::vector<Case> cases = {
      {"a 2 x 2 shuffle", 2, {1, 3, 0, 2}, {}, std::vector<int>{1, 3, 0, 2}},
      {"the empty cell in the middle of 3 x 3", 3, {0, 1, 2, 3, 8, 5, 6, 4, 7}, {}, std::vector<int>{0, 1, 2, 3, 8, 5, 6, 4, 7}},
      {"5 x 5 as built", 5, [] { std::vector<int> v(25); for (int i = 0; i < 25; ++i) v[i] = i; return v; }(), {},
       [] { std::vector<int> v(25); for (int i = 0; i < 25; ++i) v[i] = i; return v; }()},
      {"the solved picture shows: no piece drawn", 2, {0, 1, 2, 3}, {0, 1, 2}, std::nullopt},
      {"a second piece not drawn", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {4}, std::nullopt},
      {"not a square number of pieces", 2, {0, 1, 2}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    Runtime runtime;
    ASSERT_TRUE(runtime.loadSceneJson(laidOutBoard(c.size, c.cells, c.hidden), "board")) << c.what;
    std::optional<puzzle::SlidingBoard> read = readShownBoard(*runtime.find("Board"));
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.what;
    if (read) {
      EXPECT_EQ(read->cells(), *c.read) << c.what;
    }
  }

  // Two pieces in one cell, or one between cells, is no board.
  Runtime runtime;
  Json overlapping = laidOutBoard(2, {0, 1, 2, 3});
  overlapping["objects"][0]["children"][1]["position"] = overlapping["objects"][0]["children"][0]["position"];
  ASSERT_TRUE(runtime.loadSceneJson(overlapping, "overlapping"));
  EXPECT_FALSE(readShownBoard(*runtime.find("Board")));
  Json between = laidOutBoard(2, {0, 1, 2, 3});
  between["objects"][0]["name"] = "Between";
  between["objects"][0]["children"][0]["position"] = {0.0, 0.5, 0.0};
  ASSERT_TRUE(runtime.loadSceneJson(between, "between"));
  EXPECT_FALSE(readShownBoard(*runtime.find("Between")));
}

// The real puzzle, shuffled by the run's random source, solved through taps on the screen
// for the first level of every board size, within the solver's move bound (a tap every other
// frame).
TEST(PuzzlePilotTest, SolvesEveryBoardSizeByTappingThePieces) {
  puzzle::test::registerPuzzleSceneTypes();
  for (int level : {1, 21, 41, 81, 200}) {
    for (std::uint64_t seed : {3u, 20261225u}) {
      Runtime runtime;
      runtime.service<kits::RandomSource>().seed(seed);
      GameManager::Instance(runtime).CurrentLevel = level;
      ASSERT_TRUE(runtime.loadSceneJson({{"objects", puzzle::test::puzzleObjects()}}, "puzzle"));
      puzzle::test::PuzzleDriver driver(runtime);
      runtime.advance(0.3);  // past the shuffle
      ASSERT_FALSE(driver.puzzle().board().solved()) << "level " << level;

      ScriptHooks hooks;
      hooks.tap = [&runtime](const std::string& path) { return tapObject(runtime, path); };
      PuzzlePilot pilot("Puzzle/Board");
      PilotContext context{runtime, hooks, 8, level};
      const int size = puzzle::GameManagerPuzzle::sizeForLevel(level);
      const int frames = 2 * puzzle::moveBound(size) + 4;
      for (int frame = 0; frame < frames && !driver.puzzle().isComplete; ++frame) {
        pilot.step(context);
        ASSERT_EQ(pilot.problem(), "") << "level " << level << " seed " << seed;
        runtime.advanceFrames(1);
      }
      EXPECT_TRUE(driver.puzzle().isComplete) << "level " << level << " seed " << seed;
    }
  }
}

TEST(PuzzlePilotTest, SaysWhenThereIsNoBoardToSolve) {
  Runtime runtime;
  ScriptHooks hooks;
  PuzzlePilot pilot;
  PilotContext context{runtime, hooks, 8, 1};
  pilot.step(context);
  EXPECT_EQ(pilot.problem(), "no puzzle board on the screen");
}

}  // namespace
}  // namespace bv::app::autopilot
