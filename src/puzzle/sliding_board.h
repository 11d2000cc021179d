#pragma once
// SlidingBoard: the order of a sliding-piece puzzle, without any scene objects. Cells are
// numbered row by row from the top left (index = row * size + column); each cell holds the
// home index of the piece in it, and the piece whose home is the last cell is the empty one.
// The board is solved when every cell holds the piece whose home it is.
//
// Moves follow the rules of the board a player taps: a piece slides into the empty cell
// when it is directly above, below, left or right of it, never across the end of a row.
// `shuffle` makes only such moves, so a shuffled board can always be solved.

#include <cstddef>
#include <vector>

namespace bv::kits {
class RandomSource;
}

namespace bv::puzzle {

class SlidingBoard {
 public:
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 5;

  // The solved board of `size` x `size` cells (size clamped to 2..5).
  explicit SlidingBoard(int size = 3);
  // A board in the given order; `valid()` tells whether it is a permutation of a size-square.
  static SlidingBoard fromCells(std::vector<int> cells);

  [[nodiscard]] int size() const { return size_; }
  [[nodiscard]] int cellCount() const { return size_ * size_; }
  [[nodiscard]] int emptyLocation() const { return empty_; }
  [[nodiscard]] int emptyPiece() const { return cellCount() - 1; }
  [[nodiscard]] const std::vector<int>& cells() const { return cells_; }
  [[nodiscard]] int pieceAt(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
  [[nodiscard]] bool valid() const;
  [[nodiscard]] bool solved() const;
  // Whether the order can be brought back to solved by moves (the parity rule).
  [[nodiscard]] bool solvable() const;

  // Slides the piece at cell `i` by `offset` into the empty cell: refused when `i` modulo
  // size equals `colCheck` (no wrapping from one row to the next) or when `i + offset` is not
  // the empty cell. `i` outside the board is refused.
  bool swapIfValid(int i, int offset, int colCheck);
  // Tries up, down, left, right in that order; true when the piece at `i` moved.
  bool tryMove(int i);
  // Makes size^3 successful moves at random cells, never drawing the cell the empty one just
  // left, so a piece that has just moved is not moved straight back.
  void shuffle(kits::RandomSource& random);

 private:
  int size_ = 3;
  int empty_ = 8;
  std::vector<int> cells_;
};

}  // namespace bv::puzzle
