#pragma once
// An animation event: at a time in a clip or state, call an operation by name on the
// animated object (as a message: every behaviour of the object that has it, no receiver
// required), with an optional argument.
//   {"time": 0.25, "function": "ColliderEnable"}                  seconds into the clip
//   {"time": 0.5, "normalized": true, "function": "SetTimeScale", "argument": 0.2}

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/core/value.h"

namespace bv::animation {

struct AnimationEvent {
  BV_RECORD(AnimationEvent)
  float time = 0.0f;
  bool normalized = false;  // time is a fraction of the clip's length
  std::string function;
  Value argument;

  // Seconds into a clip of this length.
  double secondsIn(double length) const { return normalized ? time * length : time; }
  static void reflect(TypeBuilder<AnimationEvent>& t);
};

// Checks events against a clip length; empty when fine.
std::string validateEvents(const std::vector<AnimationEvent>& events, double length);

// How a clip's time maps onto its events when the playhead moves past its length.
enum class Repeat {
  None,      // events once, at their time
  Loop,      // again every length
  PingPong,  // forwards then backwards: again at 2·length − t, then every 2·length
};

// Events passed when the playhead moves from `from` to `to` (seconds, from <= to), in
// time order. An event exactly at `from` counts only when `includeFrom` (the first step
// after a start). Calls `fire(event)` for each until it returns false.
void forEachEventPassed(const std::vector<AnimationEvent>& events, double length, Repeat repeat,
                        double from, double to, bool includeFrom,
                        const std::function<bool(const AnimationEvent&)>& fire);

// Calls the event's operation on every behaviour of `target` that has it. Returns false
// when none has it (the event had no receiver).
bool sendEvent(GameObject& target, const AnimationEvent& event);

}  // namespace bv::animation
