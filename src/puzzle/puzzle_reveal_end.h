#pragma once
// PuzzleRevealEnd: sits on the solved-picture display beside its reveal animation; the
// animation's closing event "RevealEnd" runs the bound scene event (the puzzle's
// OnLevelComplete). Animation events reach only the animated object; this passes the end on
// to whatever the designers bind.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bv::puzzle {

class PuzzleRevealEnd : public Behaviour {
  BV_COMPONENT(PuzzleRevealEnd, Behaviour)
 public:
  Event onRevealEnd;

  void RevealEnd();

  static void reflect(TypeBuilder<PuzzleRevealEnd>& t);
};

}  // namespace bv::puzzle
