#pragma once
// A solver for sliding boards: the taps (cells to tap, in order) that bring any solvable
// board back to solved. Used by the tests and by the autopilot, which reads the board the way
// a player sees it.
//
// It works the way people solve these puzzles, with each stage searched exhaustively: the
// top row, then the left column, of the part still open, until a 2 x 2 corner is left. A stage
// places one piece, or the last two pieces of a row or column together (placed one at a time
// they can lock each other out), or the three pieces of the final corner; each stage finds
// its shortest tap sequence by a breadth-first search over the positions of its pieces and of
// the empty cell, with every piece already placed held still. Immediate back-and-forth taps
// between stages are dropped.
//
// Move bound: a stage never needs more taps than the worst case of its own search, so the
// sum over the stages bounds every solution (`moveBound`): 6 taps for 2 x 2, 58 for 3 x 3,
// 170 for 4 x 4, 378 for 5 x 5 (docs/puzzle.md).

#include <optional>
#include <vector>

#include "puzzle/sliding_board.h"

namespace bv::puzzle {

// Cells to tap, in order; each tap slides the piece in that cell into the empty one. Empty
// for a solved board; nullopt for a board that is not a valid, solvable order.
std::optional<std::vector<int>> solveSlidingBoard(const SlidingBoard& board);

// The most taps solveSlidingBoard returns for a board of this size (2 to 5).
int moveBound(int size);

}  // namespace bv::puzzle
