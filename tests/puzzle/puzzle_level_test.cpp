// The puzzle as a level of mode 8: solving it wins through the level controller, and the time
// running out brings the revive offer.

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/sliding_solver.h"

namespace bv::puzzle {
namespace {

class PuzzleLevelTest : public bv::test::LevelTest {
 protected:
  PuzzleLevelTest() { test::registerPuzzleSceneTypes(); }

  // Mode 8 with a 40-second budget, the puzzle placed in the scene, past its shuffle.
  void play(int levelNumber) {
    settings().setInt("Coins", 0);
    // As the gameplay scene holds it: the puzzle is mode 8's level content, switched on by
    // the scene's level-content starter.
    load(8, levelNumber, [](Json& scene, Json& manager) {
      manager["modes"][7]["levelData"] = Json::parse(
          R"([{"LevelObject": "Puzzle", "Objective": 1, "isTimeBased": true, "LevelTime": 40}])");
      for (Json& object : test::puzzleObjects()) scene["objects"].push_back(object);
      scene["objects"][scene["objects"].size() - 2]["active"] = false;  // the puzzle root
      scene["objects"].push_back(Json::parse(R"({"name": "LevelStart", "components": [{"type": "ModeLevelContent"}]})"));
    });
    runtime().advanceFrames(2);
    for (int tries = 0; tries < 10 && (puzzle().shuffling || puzzle().board().solved()); ++tries) {
      runtime().advance(0.2);
    }
    ASSERT_FALSE(puzzle().board().solved());
  }
  GameManagerPuzzle& puzzle() { return driver.puzzle(); }
  void solve() {
    std::optional<std::vector<int>> taps = solveSlidingBoard(puzzle().board());
    ASSERT_TRUE(taps.has_value());
    for (int cell : *taps) driver.tapCell(cell);
  }
  // The timer display's repeating call, until the time is up.
  void runOutOfTime() {
    for (int calls = 0; calls < 30 && !game().isLoose(); ++calls) level().GameTimer();
    ASSERT_TRUE(game().isLoose());
    runtime().advance(0.8);
  }
  // The reward panel's countdown, then the ad the viewer watches or closes, and the reward step.
  void countdownAndAd(ads::ViewerOutcome outcome) {
    runtime().advance(4.9);
    sdk->viewer().queue(outcome);
    runtime().advance(0.1 + 1.0 + 0.6);
  }

  test::PuzzleDriver driver{runtime()};
};

TEST_F(PuzzleLevelTest, SolvingWinsTheLevelAfterTheReveal) {
  play(1);
  EXPECT_EQ(level().Objectives, 1);
  EXPECT_EQ(level().LevelTime, 40.0f);
  solve();
  runtime().advanceFrames(1);
  ASSERT_TRUE(puzzle().isComplete);
  EXPECT_FALSE(level().isComplete);  // the reveal plays first
  runtime().advance(2.0);
  EXPECT_EQ(level().Objectives, 0);
  EXPECT_TRUE(level().isComplete);
  runtime().advance(0.8 + 3.1);
  EXPECT_EQ(key("UnlockLevels7"), 2);
  EXPECT_EQ(key("Coins"), 500);
  EXPECT_TRUE(logged("Mode_8_Level_Completed_1"));
  EXPECT_TRUE(active("Panels/LevelComplete"));
}

// Solved with two seconds left: the clock stops with the board, so the reveal that follows
// cannot run the time out and lose a won level.
TEST_F(PuzzleLevelTest, ABoardSolvedInItsLastSecondsIsWon) {
  play(1);
  level().LevelTime = 2.0f;
  solve();
  runtime().advanceFrames(1);
  ASSERT_TRUE(puzzle().isComplete);
  for (int tick = 0; tick < 5; ++tick) level().GameTimer();  // the timer's calls in the reveal
  EXPECT_FALSE(game().isLoose());
  EXPECT_EQ(level().LevelTime, 2.0f);
  runtime().advance(2.0 + 0.8 + 3.1);
  EXPECT_TRUE(logged("Mode_8_Level_Completed_1"));
  EXPECT_TRUE(active("Panels/LevelComplete"));
}

// One record covers every board; the budget is the most taps a board can take at a person's
// pace (1.5 a second, plus 10 s to look), never less than the record's 40 s. A 5 x 5 board
// needs up to 378 taps, far beyond 40 s.
TEST_F(PuzzleLevelTest, TheTimeBudgetGrowsWithTheBoard) {
  struct Case {
    int level;
    float budget;
  };
  for (const Case& c : {Case{1, 40.0f}, Case{21, 49.0f}, Case{41, 124.0f}, Case{81, 262.0f}}) {
    SCOPED_TRACE(c.level);
    game().SessionStatus = 0;  // each load takes its level number anew
    play(c.level);
    EXPECT_EQ(level().LevelTime, c.budget);
    ASSERT_NE(level().currentRecord(), nullptr);
    EXPECT_EQ(level().currentRecord()->LevelTime, c.budget);  // what the bar and the revive read
  }
}

TEST_F(PuzzleLevelTest, TimeUpOffersARevive) {
  play(3);
  runOutOfTime();
  EXPECT_TRUE(active("Panels/Reward"));
  EXPECT_FALSE(active("Panels/LevelFailed"));
  EXPECT_TRUE(logged("Mode_8_Level_Failed_3"));

  // The board is frozen while the offer is up.
  const std::vector<int> frozen = puzzle().board().cells();
  for (int cell = 0; cell < 4; ++cell) driver.tapCell(cell);
  EXPECT_EQ(puzzle().board().cells(), frozen);

  countdownAndAd(ads::ViewerOutcome::Watch);
  EXPECT_FALSE(game().isLoose());
  EXPECT_EQ(level().LevelTime, 40.0f);
  EXPECT_FALSE(active("Panels/Reward"));

  // Play goes on, and solving now wins.
  solve();
  runtime().advance(2.0 + 0.8 + 3.1);
  EXPECT_EQ(key("Coins"), 500);
  EXPECT_TRUE(logged("Mode_8_Level_Completed_3"));
}

TEST_F(PuzzleLevelTest, AClosedReviveAdFailsTheLevel) {
  play(2);
  runOutOfTime();
  countdownAndAd(ads::ViewerOutcome::Close);
  EXPECT_TRUE(game().isLoose());
  EXPECT_TRUE(active("Panels/LevelFailed"));
  EXPECT_FALSE(active("Panels/Reward"));
  EXPECT_EQ(key("UnlockLevels7", 1), 1);
}

}  // namespace
}  // namespace bv::puzzle
