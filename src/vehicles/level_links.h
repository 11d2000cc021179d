#pragma once
// The vehicles' few calls into the mini-map and the screen fader, kept in one place so the
// switching code reads as its steps.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/kits/minimap.h"

namespace bv {
class LevelManager;
}

namespace bv::vehicles {

// Where the player stands: the walking body below the player's root (the child with the
// character controller, which the level places at the spawn), or the root itself.
Transform* standingBody(LevelManager& level);


// The mini-map follows `target` from now on; an unset map is skipped.
void followOnMap(const Ref<kits::MiniMap>& map, GameObject* target);

// Fades to black over `toBlack` seconds, runs `step` to its end, fades back over `back`
// seconds; the returned routine ends with the fade back.
Routine behindFader(Runtime& runtime, float toBlack, Routine step, float back);
// A fade out and back with no step between, run by `owner` beside its other routines.
void fadeOnce(Behaviour& owner, float toBlack, float back);

}  // namespace bv::vehicles
