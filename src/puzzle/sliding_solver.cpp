#include "puzzle/sliding_solver.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace bv::puzzle {

namespace {

constexpr int kMaxTracked = 3;

// One stage: the pieces it places (their home cells) and the cells still open to moves.
struct Stage {
  std::vector<int> targets;
  std::vector<bool> open;
};

std::vector<Stage> planStages(int size) {
  std::vector<Stage> stages;
  std::vector<bool> open(static_cast<size_t>(size * size), true);
  auto cell = [size](int row, int column) { return row * size + column; };
  auto place = [&](std::vector<int> targets) {
    stages.push_back({targets, open});
    for (int t : targets) open[static_cast<size_t>(t)] = false;
  };
  for (int k = 0; size - k >= 3; ++k) {
    for (int c = k; c <= size - 3; ++c) place({cell(k, c)});
    place({cell(k, size - 2), cell(k, size - 1)});
    for (int r = k + 1; r <= size - 3; ++r) place({cell(r, k)});
    place({cell(size - 2, k), cell(size - 1, k)});
  }
  place({cell(size - 2, size - 2), cell(size - 2, size - 1), cell(size - 1, size - 2)});
  return stages;
}

// The search space of one stage: open cells renumbered 0..R-1, a state packing the empty
// cell and each tracked piece as digits in base R (empty cell first).
class StageSearch {
 public:
  StageSearch(int size, const Stage& stage) : tracked_(static_cast<int>(stage.targets.size())) {
    std::vector<int> compact(static_cast<size_t>(size * size), -1);
    for (int c = 0; c < size * size; ++c) {
      if (!stage.open[static_cast<size_t>(c)]) continue;
      compact[static_cast<size_t>(c)] = static_cast<int>(cells_.size());
      cells_.push_back(c);
    }
    regions_ = static_cast<int>(cells_.size());
    neighbours_.resize(cells_.size());
    for (int r = 0; r < regions_; ++r) {
      int c = cells_[static_cast<size_t>(r)];
      int row = c / size, column = c % size;
      const std::array<std::array<int, 2>, 4> steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
      for (auto [dr, dc] : steps) {
        int nr = row + dr, nc = column + dc;
        if (nr < 0 || nr >= size || nc < 0 || nc >= size) continue;
        int n = compact[static_cast<size_t>(nr * size + nc)];
        if (n < 0) continue;
        Neighbours& around = neighbours_[static_cast<size_t>(r)];
        around.cells[static_cast<size_t>(around.count++)] = n;
      }
    }
    int power = 1;
    for (size_t i = 0; i < stage.targets.size(); ++i) {
      const int t = stage.targets[i];
      powers_[i] = power;
      goalRest_ += compact[static_cast<size_t>(t)] * power;
      power *= regions_;
    }
    stateCount_ = power * regions_;
    compact_ = std::move(compact);
  }

  int compactOf(int cell) const { return compact_[static_cast<size_t>(cell)]; }
  int cellOf(int region) const { return cells_[static_cast<size_t>(region)]; }
  int stateCount() const { return stateCount_; }

  int pack(const std::array<int, kMaxTracked + 1>& digits) const {
    int state = 0;
    for (int i = tracked_; i >= 0; --i) state = state * regions_ + digits[static_cast<size_t>(i)];
    return state;
  }
  std::array<int, kMaxTracked + 1> unpack(int state) const {
    std::array<int, kMaxTracked + 1> digits{};
    for (int i = 0; i <= tracked_; ++i) {
      digits[static_cast<size_t>(i)] = state % regions_;
      state /= regions_;
    }
    return digits;
  }
  bool distinct(const std::array<int, kMaxTracked + 1>& d) const {
    for (int a = 0; a <= tracked_; ++a) {
      for (int b = a + 1; b <= tracked_; ++b) {
        if (d[static_cast<size_t>(a)] == d[static_cast<size_t>(b)]) return false;
      }
    }
    return true;
  }
  // Every tracked piece at home, the empty cell anywhere.
  bool isGoal(int state) const { return state / regions_ == goalRest_; }

  // Each state reached by one move of the empty cell, with the region it moved into. Worked
  // on the packed number: the empty cell is the lowest digit, a piece it swaps with changes
  // one digit of the rest.
  template <class F>
  void forEachMove(int state, F&& visit) const {
    const int empty = state % regions_;
    const int rest = state / regions_;
    const Neighbours& around = neighbours_[static_cast<size_t>(empty)];
    for (int k = 0; k < around.count; ++k) {
      const int to = around.cells[static_cast<size_t>(k)];
      int next = rest;
      for (int i = 0; i < tracked_; ++i) {
        const int power = powers_[static_cast<size_t>(i)];
        if (rest / power % regions_ == to) next += (empty - to) * power;
      }
      visit(next * regions_ + to);
    }
  }

  // The regions the empty cell moves through, shortest first; nullopt when no goal is reached.
  std::optional<std::vector<int>> shortestPath(int start) const {
    std::vector<std::int32_t> parent(static_cast<size_t>(stateCount_), -1);
    std::vector<int> queue{start};
    queue.reserve(static_cast<size_t>(stateCount_));
    parent[static_cast<size_t>(start)] = start;
    int goal = isGoal(start) ? start : -1;
    for (size_t head = 0; goal < 0 && head < queue.size(); ++head) {
      const int state = queue[head];
      forEachMove(state, [&](int next) {
        if (goal >= 0 || parent[static_cast<size_t>(next)] >= 0) return;
        parent[static_cast<size_t>(next)] = state;
        if (isGoal(next)) goal = next;
        queue.push_back(next);
      });
    }
    if (goal < 0) return std::nullopt;
    std::vector<int> path;
    for (int s = goal; s != start; s = parent[static_cast<size_t>(s)]) path.push_back(s % regions_);
    std::reverse(path.begin(), path.end());
    return path;
  }

  // The farthest any state is from a goal: the stage's worst case (moves are reversible, so
  // a search outwards from every goal at once measures it).
  int worstCase() const {
    std::vector<std::int16_t> depth(static_cast<size_t>(stateCount_), -1);
    std::vector<int> queue;
    for (int s = 0; s < stateCount_; ++s) {
      if (isGoal(s) && distinct(unpack(s))) {
        depth[static_cast<size_t>(s)] = 0;
        queue.push_back(s);
      }
    }
    int worst = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int state = queue[head];
      const int here = depth[static_cast<size_t>(state)];
      worst = std::max(worst, here);
      forEachMove(state, [&](int next) {
        if (depth[static_cast<size_t>(next)] >= 0) return;
        depth[static_cast<size_t>(next)] = static_cast<std::int16_t>(here + 1);
        queue.push_back(next);
      });
    }
    return worst;
  }

 private:
  int tracked_ = 0;
  int regions_ = 0;
  int stateCount_ = 0;
  std::vector<int> cells_;
  std::vector<int> compact_;
  std::array<int, kMaxTracked> powers_{};  // place value of each tracked piece's digit in the rest
  int goalRest_ = 0;
  struct Neighbours {
    std::array<int, 4> cells{};
    int count = 0;
  };
  std::vector<Neighbours> neighbours_;
};

}  // namespace

std::optional<std::vector<int>> solveSlidingBoard(const SlidingBoard& start) {
  if (!start.solvable()) return std::nullopt;
  const int size = start.size();
  SlidingBoard board = start;
  // The empty cell's positions: a tap that sends it straight back where it came from undoes
  // the tap before and both are dropped.
  std::vector<int> trail{board.emptyLocation()};
  for (const Stage& stage : planStages(size)) {
    StageSearch search(size, stage);
    std::array<int, kMaxTracked + 1> digits{};
    digits[0] = search.compactOf(board.emptyLocation());
    for (size_t i = 0; i < stage.targets.size(); ++i) {
      const auto& cells = board.cells();
      auto at = std::find(cells.begin(), cells.end(), stage.targets[i]);
      digits[i + 1] = search.compactOf(static_cast<int>(at - cells.begin()));
    }
    std::optional<std::vector<int>> path = search.shortestPath(search.pack(digits));
    if (!path) return std::nullopt;
    for (int region : *path) {
      int cell = search.cellOf(region);
      if (!board.tryMove(cell)) return std::nullopt;
      if (trail.size() >= 2 && trail[trail.size() - 2] == cell) {
        trail.pop_back();
      } else {
        trail.push_back(cell);
      }
    }
  }
  if (!board.solved()) return std::nullopt;
  return std::vector<int>(trail.begin() + 1, trail.end());
}

int moveBound(int size) {
  size = std::clamp(size, SlidingBoard::kMinSize, SlidingBoard::kMaxSize);
  int bound = 0;
  for (const Stage& stage : planStages(size)) bound += StageSearch(size, stage).worstCase();
  return bound;
}

}  // namespace bv::puzzle
