#include "puzzle/sliding_board.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/kits/random_source.h"
#include "puzzle/sliding_solver.h"

namespace bv::puzzle {
namespace {

// 3 x 3 after two moves, empty in the middle:  0 1 2 / 3 8 4 / 6 7 5
SlidingBoard emptyInTheMiddle() { return SlidingBoard::fromCells({0, 1, 2, 3, 8, 4, 6, 7, 5}); }

TEST(SlidingBoardTest, OnlyNeighboursOfTheEmptyCellMove) {
  struct Case {
    int cell;
    bool moves;
  };
  // Above, below, left and right of the empty cell move; corners, the empty cell itself and
  // cells off the board do not.
  for (Case c : {Case{1, true}, Case{7, true}, Case{3, true}, Case{5, true}, Case{0, false},
                 Case{8, false}, Case{4, false}, Case{-1, false}, Case{9, false}}) {
    SlidingBoard board = emptyInTheMiddle();
    EXPECT_EQ(board.tryMove(c.cell), c.moves) << "cell " << c.cell;
    if (c.moves) {
      EXPECT_EQ(board.emptyLocation(), c.cell);
      EXPECT_EQ(board.pieceAt(4), emptyInTheMiddle().pieceAt(c.cell));
    } else {
      EXPECT_EQ(board.cells(), emptyInTheMiddle().cells());
    }
  }
}

TEST(SlidingBoardTest, NoMoveWrapsAcrossTheEndOfARow) {
  // Empty at the end of row 0 (cell 2): cell 3, the first of the next row, is one index away
  // but not beside it.
  SlidingBoard board = SlidingBoard::fromCells({0, 1, 8, 3, 4, 5, 6, 7, 2});
  EXPECT_FALSE(board.tryMove(3));
  // Empty at the start of row 1 (cell 3): cell 2, the last of the row above, cannot move right.
  board = SlidingBoard::fromCells({0, 1, 2, 8, 4, 5, 6, 7, 3});
  EXPECT_FALSE(board.tryMove(2));
  EXPECT_TRUE(board.tryMove(4));
}

TEST(SlidingBoardTest, ParityTellsSolvableOrdersApart) {
  EXPECT_TRUE(SlidingBoard(4).solvable());
  EXPECT_TRUE(emptyInTheMiddle().solvable());
  // Two pieces swapped by hand: the classic unsolvable board.
  EXPECT_FALSE(SlidingBoard::fromCells({1, 0, 2, 3, 4, 5, 6, 7, 8}).solvable());
  EXPECT_FALSE(SlidingBoard::fromCells({0, 1, 2, 3, 8, 5, 6, 7, 4}).solvable());
  EXPECT_FALSE(SlidingBoard::fromCells({0, 1, 2, 3, 4, 5, 6, 8, 8}).solvable());
  EXPECT_FALSE(SlidingBoard::fromCells({0, 1, 2}).solvable());
}

// Every size the 200 levels use, 1,000 seeds each: the shuffle makes size^3 legal moves and
// never leaves the player a board without a way back, and the solver finds that way within
// its bound.
TEST(SlidingBoardTest, EveryShuffledBoardIsSolvedWithinTheMoveBound) {
  for (int size = 2; size <= 5; ++size) {
    const int bound = moveBound(size);
    int longest = 0;
    std::set<std::vector<int>> distinct;
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
      kits::RandomSource random;
      random.seed(seed * 7919 + static_cast<std::uint64_t>(size));
      SlidingBoard board(size);
      board.shuffle(random);
      ASSERT_TRUE(board.solvable()) << "size " << size << " seed " << seed;
      distinct.insert(board.cells());

      std::optional<std::vector<int>> taps = solveSlidingBoard(board);
      ASSERT_TRUE(taps.has_value()) << "size " << size << " seed " << seed;
      ASSERT_LE(static_cast<int>(taps->size()), bound) << "size " << size << " seed " << seed;
      longest = std::max(longest, static_cast<int>(taps->size()));
      for (int cell : *taps) ASSERT_TRUE(board.tryMove(cell)) << "size " << size << " seed " << seed;
      EXPECT_TRUE(board.solved()) << "size " << size << " seed " << seed;
    }
    // Different seeds give different boards (a 2 x 2 board has only 12 orders, and its
    // shuffle mostly keeps the empty cell going round one way).
    EXPECT_GE(distinct.size(), size == 2 ? 5u : 500u) << "size " << size;
    RecordProperty("longest_" + std::to_string(size), longest);
  }
}

TEST(SlidingBoardTest, MoveBoundsAreTheDocumentedOnes) {
  EXPECT_EQ(moveBound(2), 6);
  EXPECT_EQ(moveBound(3), 58);
  EXPECT_EQ(moveBound(4), 170);
  EXPECT_EQ(moveBound(5), 378);
}

TEST(SlidingBoardTest, SolverRefusesWhatCannotBeSolvedAndLeavesASolvedBoard) {
  EXPECT_FALSE(solveSlidingBoard(SlidingBoard::fromCells({1, 0, 2, 3, 4, 5, 6, 7, 8})));
  EXPECT_EQ(solveSlidingBoard(SlidingBoard(5)), std::vector<int>{});
  // The empty cell one step from home: one tap.
  EXPECT_EQ(solveSlidingBoard(SlidingBoard::fromCells({0, 1, 3, 2})), std::vector<int>{3});
}

}  // namespace
}  // namespace bv::puzzle
