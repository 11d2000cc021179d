#include "app/autopilot/puzzle_pilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/render/mesh_renderer.h"
#include "puzzle/sliding_solver.h"

namespace bv::app::autopilot {

namespace {
// Where a piece's centre lies on one axis of the board: cells are 2 / size wide, from -1.
std::optional<int> puzzleCellAlong(float centre, int size) {
  const double cell = (static_cast<double>(centre) + 1.0) * size / 2.0 - 0.5;
  const long rounded = std::lround(cell);
  if (std::abs(cell - static_cast<double>(rounded)) > 0.25 || rounded < 0 || rounded >= size) return std::nullopt;
  return static_cast<int>(rounded);
}
}  // namespace

std::optional<puzzle::SlidingBoard> readShownBoard(const GameObject& board) {
  const Transform& pieces = board.transform();
  const int count = pieces.childCount();
  const int size = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
  if (size < puzzle::SlidingBoard::kMinSize || size > puzzle::SlidingBoard::kMaxSize || size * size != count) {
    return std::nullopt;
  }
  std::vector<int> cells(static_cast<size_t>(count), -1);
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    const GameObject& piece = pieces.getChild(i)->gameObject();
    const auto* renderer = piece.getComponent<render::MeshRenderer>();
    if (!piece.activeInHierarchy() || !renderer || !renderer->enabled()) continue;
    const std::string& name = piece.name();
    if (name.empty() || name.size() > 2 || name.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    const int home = std::stoi(name);
    const Vector3 at = piece.transform().localPosition();
    const std::optional<int> column = puzzleCellAlong(at.x, size);
    const std::optional<int> row = puzzleCellAlong(-at.y, size);  // row 0 is at the top
    if (!column || !row || home >= count - 1) return std::nullopt;
    int& cell = cells[static_cast<size_t>(*row * size + *column)];
    if (cell != -1) return std::nullopt;  // two pieces in one cell
    cell = home;
    ++drawn;
  }
  if (drawn != count - 1) return std::nullopt;
  for (int& cell : cells) {
    if (cell == -1) cell = count - 1;  // the one cell no drawn piece covers
  }
  puzzle::SlidingBoard shown = puzzle::SlidingBoard::fromCells(std::move(cells));
  if (!shown.valid()) return std::nullopt;
  return shown;
}

void PuzzlePilot::step(PilotContext& context) {
  // A touch is a press for one frame and a release the next; a press that follows straight on
  // from one would be a held finger, not a new tap.
  if (releasing_) {
    releasing_ = false;
    return;
  }
  Runtime& runtime = context.runtime;
  GameObject* boardObject = runtime.find(boardPath_);
  if (!boardObject) {
    problem_ = "no puzzle board on the screen";
    return;
  }
  std::optional<puzzle::SlidingBoard> board = readShownBoard(*boardObject);
  // Nothing to do before the pieces are laid out and shuffled, or once the picture shows.
  if (!board || board->solved()) return;
  problem_.clear();
  if (!expected_ || board->cells() != expected_->cells()) {
    std::optional<std::vector<int>> taps = puzzle::solveSlidingBoard(*board);
    if (!taps) {
      problem_ = "the board cannot be solved";
      return;
    }
    plan_ = std::move(*taps);
    std::reverse(plan_.begin(), plan_.end());  // taken from the back
  }
  if (plan_.empty()) return;
  const int cell = plan_.back();
  plan_.pop_back();
  const std::string piece = boardPath_ + "/" + std::to_string(board->pieceAt(cell));
  expected_ = board;
  expected_->tryMove(cell);
  if (!context.input.tap) {
    problem_ = "no input to tap with";
    return;
  }
  if (std::string error = context.input.tap(piece); !error.empty()) problem_ = "tap " + piece + ": " + error;
  releasing_ = true;
}

}  // namespace bv::app::autopilot
