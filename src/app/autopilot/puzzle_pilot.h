#pragma once
// The pilot of the puzzle mode (8): it reads the board the way a player sees it (where each
// drawn piece lies on the board; the cell no drawn piece covers is the empty one), works out
// the taps that solve it (puzzle::solveSlidingBoard, a staged breadth-first search), and taps
// one piece every other frame (a press, then the finger lifts) through the input layer, as a
// finger on the screen: the puzzle turns
// the touch into a 2D point query of its own. After every tap it reads the board again and
// plans anew whenever the board is not the one it expected.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/level_pilot.h"
#include "puzzle/sliding_board.h"

namespace bv {
class GameObject;
}

namespace bv::app::autopilot {

// The board as its drawn pieces show it: pieces are the children of `board`, named after
// their home cell, laid out over its local -1..+1 square; a piece that is not drawn is the
// empty cell. nullopt when there is no board with a square number of pieces, when nothing is
// drawn (before the pieces exist, or once the solved picture replaced them), or when the
// positions do not make a board.
std::optional<puzzle::SlidingBoard> readShownBoard(const GameObject& board);

class PuzzlePilot final : public LevelPilot {
 public:
  static constexpr const char* kBoardPath = "Levels/Mode8/Puzzle/Board";

  explicit PuzzlePilot(std::string boardPath = kBoardPath) : boardPath_(std::move(boardPath)) {}

  void step(PilotContext& context) override;
  std::string problem() const override { return problem_; }

 private:
  std::string boardPath_;
  std::vector<int> plan_;               // cells still to tap, in order
  std::optional<puzzle::SlidingBoard> expected_;  // the board the last tap should give
  std::string problem_;
  bool releasing_ = false;  // the frame after a tap, when the finger lifts
};

}  // namespace bv::app::autopilot
