/*
 * Works out which timed events a playhead crossed in one step and delivers events to a game object
 * as messages. validateEvents checks a list against its clip length beforehand. forEachEventPassed
 * expands loops into single occurrences, sorts them and hands them to a callback, which can
 * deliver each one through sendEvent. No state is kept between calls, so the caller must pass
 * windows that join end to end.
 */
#include "platform/animation/animation_event.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/playhead.h"
#include "platform/animation/value_field.h"
#include "platform/core/reflect.h"

namespace bv::animation {

namespace {
// A tiny period and a long frame would otherwise mean millions of calls in one step.
constexpr int kMaxFiresPerStep = 1000;
}  // namespace

void AnimationEvent::reflect(TypeBuilder<AnimationEvent>& t) {
  t.field("time", &AnimationEvent::time)
      .field("normalized", &AnimationEvent::normalized)
      .field("function", &AnimationEvent::function);
  valueField(t, "argument", &AnimationEvent::argument);
}

std::string validateEvents(const std::vector<AnimationEvent>& events, double length) {
  for (size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    std::string where = "events[" + std::to_string(i) + "]: ";
    if (e.function.empty()) return where + "an event needs a \"function\"";
    if (e.time < 0.0f) return where + "time cannot be negative";
    if (e.secondsIn(length) > length + kTimeSlack) {
      return where + "time " + std::to_string(e.secondsIn(length)) + " s is past the length " +
             std::to_string(length) + " s";
    }
  }
  return {};
}

void forEachEventPassed(const std::vector<AnimationEvent>& events, double length, Repeat repeat,
                        double from, double to, bool includeFrom,
                        const std::function<bool(const AnimationEvent&)>& fire) {
  if (events.empty() || to < from) return;
  // Windows of successive steps meet at `to` + slack, so no event counts twice.
  auto passed = [&](double t) {
    return (includeFrom ? t >= from - kTimeSlack : t > from + kTimeSlack) && t <= to + kTimeSlack;
  };
  struct Due {
    double time;
    double cycle;  // an end of one loop comes before the start of the next
    size_t index;
  };
  std::vector<Due> due;
  double period = 0.0;
  if (repeat == Repeat::Loop) period = length;
  if (repeat == Repeat::PingPong) period = 2.0 * length;
  for (size_t i = 0; i < events.size(); ++i) {
    // Validation lets an event sit up to kTimeSlack past the end; the clamp puts such an event on
    // the end itself.
    double at = std::min(events[i].secondsIn(length), length);
    // Occurrences within one period: PingPong passes each inner time twice.
    double firsts[2] = {at, 2.0 * length - at};
    // With length 2, an event at 0.5 is met at 0.5 and 3.5 in a period of 4, while one at 0 or 2
    // lies on a turn and is met once.
    int count = repeat == Repeat::PingPong && at > 0.0 && at < length ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      double first = firsts[k];
      if (period <= 0.0) {
        if (passed(first)) due.push_back({first, 0.0, i});
        continue;
      }
      // Skips the loops already played: with period 2, first 0.5 and from 5, n is 2, so the search
      // starts at 4.5, which passed() drops, and goes on to 6.5.
      double n = std::max(0.0, std::floor((from - kTimeSlack - first) / period));
      for (double t = first + n * period; t <= to + kTimeSlack && due.size() < kMaxFiresPerStep;
           t = first + (++n) * period) {
        if (passed(t)) due.push_back({t, n, i});
      }
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.time != b.time ? a.time < b.time : a.cycle < b.cycle;
  });
  if (due.size() > kMaxFiresPerStep) due.resize(kMaxFiresPerStep);
  // The entries hold indices, so the events vector must stay alive and unchanged while fire runs.
  for (const Due& d : due) {
    if (!fire(events[d.index])) return;
  }
}

bool sendEvent(GameObject& target, const AnimationEvent& event) {
  bool received = false;
  for (const auto& component : target.components()) {
    // The scan ends before the message goes out, so a handler that changes the component list
    // cannot upset this loop.
    if (component->typeInfo().findMethod(event.function)) received = true;
  }
  if (received) target.sendMessage(event.function, event.argument);
  return received;
}

}  // namespace bv::animation
