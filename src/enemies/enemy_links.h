#pragma once
// Steps of the enemies' sequences that reach facilities owned by other parts of the game: the
// scope's forced normal view, the aim assist and the mini-map marker. Each is skipped when the scene has no
// such facility.

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv::enemies {

// Forces (or releases) the normal view instead of the scope, while a creature dies.
void setScopeZoomOut(Runtime& runtime, bool zoomOut);
// Removes the object's mini-map marker, if it has one.
void removeMiniMapMarker(GameObject& object);
// A dead enemy leaves the aim assist's list, so the view is not held on the body.
void releaseAimAssist(GameObject& object);

}  // namespace bv::enemies
