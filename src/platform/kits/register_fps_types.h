#pragma once

namespace bv::kits {

// The first-person weapons kit: camera pitch and shake, grenade thrower and grenade, melee
// weapon, ammunition pick-up, on-screen buttons and stick.
void registerFpsTypes();

}  // namespace bv::kits
