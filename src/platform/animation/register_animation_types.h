#pragma once

namespace bv::animation {

// Makes the animation components and assets known to scene files by type name.
void registerAnimationTypes();

}  // namespace bv::animation
