/*
 * Registers both puzzle behaviours in one call; a new component needs its own line.
 */
#include "puzzle/register_puzzle_types.h"

#include "puzzle/game_manager_puzzle.h"
#include "puzzle/puzzle_reveal_end.h"

namespace bv::puzzle {

void registerPuzzleTypes() {
  registerType<GameManagerPuzzle>();
  registerType<PuzzleRevealEnd>();
}

}  // namespace bv::puzzle
