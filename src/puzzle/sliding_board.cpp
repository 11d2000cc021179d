#include "puzzle/sliding_board.h"

#include <algorithm>
#include <utility>

#include "platform/kits/random_source.h"

namespace bv::puzzle {

SlidingBoard::SlidingBoard(int size) : size_(std::clamp(size, kMinSize, kMaxSize)) {
  cells_.resize(static_cast<size_t>(cellCount()));
  for (int i = 0; i < cellCount(); ++i) cells_[static_cast<size_t>(i)] = i;
  empty_ = cellCount() - 1;
}

SlidingBoard SlidingBoard::fromCells(std::vector<int> cells) {
  SlidingBoard board;
  int size = 0;
  while ((size + 1) * (size + 1) <= static_cast<int>(cells.size())) ++size;
  board.size_ = size;
  board.cells_ = std::move(cells);
  auto empty = std::find(board.cells_.begin(), board.cells_.end(), size * size - 1);
  board.empty_ = static_cast<int>(empty - board.cells_.begin());
  return board;
}

bool SlidingBoard::valid() const {
  if (size_ < kMinSize || size_ > kMaxSize || static_cast<int>(cells_.size()) != cellCount()) {
    return false;
  }
  std::vector<bool> seen(cells_.size(), false);
  for (int piece : cells_) {
    if (piece < 0 || piece >= cellCount() || seen[static_cast<size_t>(piece)]) return false;
    seen[static_cast<size_t>(piece)] = true;
  }
  return true;
}

bool SlidingBoard::solved() const {
  for (int i = 0; i < cellCount(); ++i) {
    if (cells_[static_cast<size_t>(i)] != i) return false;
  }
  return true;
}

// Every move swaps the empty piece with a neighbour: one transposition of the whole order and
// one step of the empty cell. So the permutation parity always equals the parity of the empty
// cell's distance from its home, and an order is reachable exactly when the two agree.
bool SlidingBoard::solvable() const {
  if (!valid()) return false;
  int inversions = 0;
  for (size_t a = 0; a < cells_.size(); ++a) {
    for (size_t b = a + 1; b < cells_.size(); ++b) inversions += cells_[a] > cells_[b] ? 1 : 0;
  }
  int distance = (size_ - 1 - empty_ / size_) + (size_ - 1 - empty_ % size_);
  return inversions % 2 == distance % 2;
}

bool SlidingBoard::swapIfValid(int i, int offset, int colCheck) {
  if (i < 0 || i >= cellCount()) return false;
  if (i % size_ == colCheck) return false;
  if (i + offset != empty_) return false;
  std::swap(cells_[static_cast<size_t>(i)], cells_[static_cast<size_t>(empty_)]);
  empty_ = i;
  return true;
}

bool SlidingBoard::tryMove(int i) {
  return swapIfValid(i, -size_, size_) || swapIfValid(i, size_, size_) ||
         swapIfValid(i, -1, 0) || swapIfValid(i, 1, size_ - 1);
}

void SlidingBoard::shuffle(kits::RandomSource& random) {
  const int wanted = size_ * size_ * size_;
  int lastEmpty = 0;
  for (int moves = 0; moves < wanted;) {
    int cell = random.range(0, cellCount());
    if (cell == lastEmpty) continue;
    lastEmpty = empty_;
    if (tryMove(cell)) ++moves;
  }
}

}  // namespace bv::puzzle
