#pragma once
// The vehicles' few calls into facilities that other parts of the game own: the mini-map's
// followed target and the screen fader. Kept here, in one place, so the switching code
// reads as its steps.

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace bv::vehicles {

// The mini-map `map` follows `target` from now on; an unset map is skipped.
void followOnMap(const Ref<GameObject>& map, GameObject* target);

// Fades to black over `toBlack` seconds, runs `step` to its end, fades back over `back`
// seconds; the returned routine ends when the step has ended.
Routine behindFader(Runtime& runtime, float toBlack, Routine step, float back);
// A fade out and back with no step between, run by `owner` beside its other routines.
void fadeOnce(Behaviour& owner, float toBlack, float back);

}  // namespace bv::vehicles
