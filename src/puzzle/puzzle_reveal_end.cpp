/*
 * Passes the end of the reveal on: RevealEnd is registered by name and invokes the bound event
 * with the runtime's log.
 */
#include "puzzle/puzzle_reveal_end.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::puzzle {

void PuzzleRevealEnd::RevealEnd() { onRevealEnd.invoke({}, &runtime().log()); }

void PuzzleRevealEnd::reflect(TypeBuilder<PuzzleRevealEnd>& t) {
  t.field("onRevealEnd", &PuzzleRevealEnd::onRevealEnd).method("RevealEnd", &PuzzleRevealEnd::RevealEnd);
}

}  // namespace bv::puzzle
