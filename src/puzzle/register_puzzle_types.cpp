/*
 * One call registers the puzzle's component classes with the type registry, using a separate
 * registerType for each.
 */
#include "puzzle/register_puzzle_types.h"

#include "puzzle/game_manager_puzzle.h"
#include "puzzle/puzzle_board_framing.h"
#include "puzzle/puzzle_reveal_end.h"

namespace bv::puzzle {

void registerPuzzleTypes() {
  registerType<GameManagerPuzzle>();
  registerType<PuzzleRevealEnd>();
  registerType<PuzzleBoardFraming>();
}

}  // namespace bv::puzzle
