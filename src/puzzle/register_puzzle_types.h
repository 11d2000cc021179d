#pragma once
// Registers the puzzle folder's components with the type registry.

namespace bv::puzzle {

void registerPuzzleTypes();

}  // namespace bv::puzzle
