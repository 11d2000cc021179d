#pragma once
// Where an on-screen control sits, in screen pixels from the bottom left: its rect transform's box
// worked out from the root canvas (which spans the screen, scaled by its scale factor) down
// through the parents' anchors, sizes, pivots and positions.

#include "platform/math/rect.h"

namespace bv {
class GameObject;
}

namespace bv::kits {

[[nodiscard]] Rect screenRectOf(const GameObject& control);

}  // namespace bv::kits
