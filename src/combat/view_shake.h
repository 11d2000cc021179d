#pragma once
// The first-person view's jolts: the shot's shake and recoil kick (the shooter), and the shake
// of a blast near the player. None of them touch the view while the bullet camera flies.

#include "platform/math/vector3.h"

namespace bv {

class Runtime;

// The bullet camera is following a shot.
[[nodiscard]] bool bulletCameraFlying(Runtime& runtime);
// Shakes the first-person view for a blast at `centre`: hard close by, fading to nothing at
// kBlastShakeReach metres.
void shakeViewNear(Runtime& runtime, Vector3 centre);

inline constexpr float kBlastShakeReach = 30.0f;
inline constexpr float kBlastShakeStrength = 0.25f;  // metres of jolt at the blast
inline constexpr float kBlastShakeSeconds = 0.5f;

}  // namespace bv
