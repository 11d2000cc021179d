#pragma once
// AnimationClip: a named clip for the Animation component: its length, what happens at its
// end, and its events.
//   {"type": "AnimationClip", "name": "fire", "length": 0.25, "wrapMode": "Once",
//    "events": [{"time": 0.1, "function": "fireMelee"}]}
// The name defaults to the file's stem; clips are addressed by it.

#include <array>
#include <vector>

#include "platform/animation/animation_event.h"
#include "platform/core/asset.h"

namespace bv::animation {

// Once (and Default): stops at the end and rewinds. Loop: starts over. PingPong: plays
// backwards to the start, then forwards again. ClampForever: holds the last frame and keeps
// counting as playing.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
inline std::array<const char*, 5> bvEnumNames(WrapMode) {
  return {"Default", "Once", "Loop", "PingPong", "ClampForever"};
}

class AnimationClip : public Asset {
  BV_ASSET(AnimationClip, Asset)
 public:
  float length = 1.0f;  // seconds at speed 1
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationEvent> events;

  bool endsOnItsOwn() const { return wrapMode == WrapMode::Default || wrapMode == WrapMode::Once; }

  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<AnimationClip>& t);
};

}  // namespace bv::animation
