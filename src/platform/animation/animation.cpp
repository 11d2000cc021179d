/*
 * Plays named clips by keeping one state per clip with its own playhead, and sends the events each
 * playhead passes. Lookups first take in newly assigned clips, then play, stop and rewind change
 * the states, while step moves them on and halts those that ended. Event receivers may call back
 * into this component, add clips or destroy it. The code therefore keeps indices rather than
 * pointers across events, and compares generation_ to notice a play or stop made meanwhile.
 */
#include "platform/animation/animation.h"

#include <algorithm>

#include "platform/animation/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"

namespace bv::animation {

void Animation::reflect(TypeBuilder<Animation>& t) {
  t.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("unscaledTime", &Animation::unscaledTime);
}

// Playhead times in this class all come from this clock, so they are comparable only while
// unscaledTime keeps its value.
double Animation::clock() const {
  return unscaledTime ? runtime().time().realSeconds() : runtime().time().gameSeconds();
}

// The fields may change after the component was made (scene data, game code assigning
// `clip`), so every look-up takes in what is new.
void Animation::collect() {
  for (const auto& c : clips) insert(c);
  insert(clip);
}

// The first clip of a name wins and later ones are ignored. States are not removed here, which
// lets a clip's speed outlast its plays. Adding one can move the vector, so a pointer from find()
// holds only until the next insertion.
void Animation::insert(const AssetRef<AnimationClip>& added) {
  if (!added) return;
  for (const ClipState& s : states_) {
    if (s.clip == added || s.clip->name == added->name) return;
  }
  ClipState state;
  state.clip = added;
  states_.push_back(std::move(state));
}

void Animation::addClip(AssetRef<AnimationClip> added) {
  collect();
  insert(added);
}

int Animation::clipCount() {
  collect();
  return static_cast<int>(states_.size());
}

Animation::ClipState* Animation::find(const std::string& name) {
  collect();
  for (ClipState& s : states_) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

AnimationClip* Animation::getClip(const std::string& name) {
  ClipState* s = find(name);
  return s ? s->clip.get() : nullptr;
}

// The slack lets a playhead that rounding left just short of the end count as finished. Looping,
// ping-pong and clamped clips do not end.
bool Animation::ended(const ClipState& state, double now) const {
  return state.clip->endsOnItsOwn() && state.playhead.at(now) + kTimeSlack >= state.clip->length;
}

void Animation::halt(ClipState& state) {
  state.playing = false;
  state.playhead.restart(clock(), 0.0, false);
  state.cursor = 0.0;
  state.atStart = false;
}

bool Animation::play() {
  collect();
  return clip ? play(clip->name) : false;
}

bool Animation::play(const std::string& name) {
  ClipState* target = find(name);
  if (!target) {
    logWarning("Animation on '" + gameObject().path() + "': no clip named '" + name + "'");
    return false;
  }
  double now = clock();
  // The index survives if an event below adds a clip and moves the vector; the pointer would not.
  size_t index = static_cast<size_t>(target - states_.data());
  // A clip of 0.25 s started at 1.00 and played again at 1.27 may not have been stepped yet, so
  // its flag is still set. Without this step it would be taken for a clip still running below and
  // would not start again.
  if (target->playing && ended(*target, now)) {
    // The run that just ended still owes its last events.
    std::uint64_t generation = generation_;
    stepClip(*target, now);
    if (generation != generation_) return true;  // an event played something itself
  }
  // Tells a stepClip further up the call stack that its run was overtaken, so that it sends no
  // more events and leaves the states alone.
  ++generation_;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (i != index && states_[i].playing) halt(states_[i]);
  }
  ClipState& state = states_[index];
  if (state.playing) return true;  // goes on without rewinding
  state.playing = true;
  // On a switched-off component the playhead starts frozen at 0, and onEnable sets it going.
  state.playhead.restart(now, 0.0, isActiveAndEnabled());
  state.playhead.setRate(now, state.speed);
  state.cursor = 0.0;
  // Makes the next step include events at time 0, the starting edge of its range.
  state.atStart = true;
  return true;
}

void Animation::stop() {
  collect();
  ++generation_;
  for (ClipState& s : states_) halt(s);
}

void Animation::stop(const std::string& name) {
  if (ClipState* s = find(name)) {
    ++generation_;
    halt(*s);
  }
}

// Affects a playing clip only. A frozen one stays frozen, and events at time 0 are due again.
void Animation::rewind(const std::string& name) {
  if (ClipState* s = find(name); s && s->playing) {
    double now = clock();
    s->playhead.restart(now, 0.0, s->playhead.running());
    s->cursor = 0.0;
    s->atStart = true;
  }
}

bool Animation::isPlaying() {
  collect();
  double now = clock();
  // The playing flag stays set until the next step, so the end is also tested against the clock to
  // be right in mid-frame.
  return std::any_of(states_.begin(), states_.end(),
                     [&](const ClipState& s) { return s.playing && !ended(s, now); });
}

bool Animation::isPlaying(const std::string& name) {
  ClipState* s = find(name);
  return s && s->playing && !ended(*s, clock());
}

float Animation::clipLength(const std::string& name) {
  ClipState* s = find(name);
  return s ? s->clip->length : 0.0f;
}

float Animation::speed(const std::string& name) {
  ClipState* s = find(name);
  return s ? s->speed : 0.0f;
}

void Animation::setSpeed(const std::string& name, float speed) {
  if (ClipState* s = find(name)) {
    // The comparison also turns NaN into 0. At speed 0 an unfinished clip stands still and goes on
    // counting as playing.
    s->speed = speed > 0.0f ? speed : 0.0f;
    s->playhead.setRate(clock(), s->speed);
  }
}

float Animation::time(const std::string& name) {
  ClipState* s = find(name);
  if (!s || !s->playing) return 0.0f;
  auto t = static_cast<float>(s->playhead.at(clock()));
  float length = s->clip->length;
  // The playhead runs on past the length. At 2.5 s into a 2 s clip, Loop gives 0.5, PingPong 1.5
  // and the others 2. The length tests avoid wrapping by a zero period.
  switch (s->clip->wrapMode) {
    case WrapMode::Loop:
      return length > 0.0f ? mathf::repeat(t, length) : 0.0f;
    case WrapMode::PingPong:
      return length > 0.0f ? mathf::pingPong(t, length) : 0.0f;
    default:
      return std::min(t, length);
  }
}

void Animation::stepClip(ClipState& state, double now) {
  size_t index = static_cast<size_t>(&state - states_.data());
  Ref<Animation> self(this);  // an event may end this component
  // Keeps the event list alive while it is walked, even if an event destroys the component or
  // moves its states.
  AssetRef<AnimationClip> keep = state.clip;
  double to = state.playhead.at(now);
  double from = state.cursor;
  bool includeFrom = state.atStart;
  // Moved before events are sent, so a nested step from a receiver does not send the same stretch
  // again.
  state.cursor = to;
  state.atStart = false;
  std::uint64_t generation = generation_;
  // self is tested first because the other two read members that are gone once the component is
  // destroyed.
  auto undisturbed = [&] { return self && generation == generation_ && isActiveAndEnabled(); };

  Repeat repeat = Repeat::None;
  if (keep->length > 0.0f && keep->wrapMode == WrapMode::Loop) repeat = Repeat::Loop;
  if (keep->length > 0.0f && keep->wrapMode == WrapMode::PingPong) repeat = Repeat::PingPong;
  bool complete = true;
  forEachEventPassed(keep->events, keep->length, repeat, from, to, includeFrom,
                     [&](const AnimationEvent& event) {
                       if (!sendEvent(gameObject(), event)) {
                         logWarning("Animation on '" + gameObject().path() +
                                    "': animation event '" + event.function + "' has no receiver");
                       }
                       complete = undisturbed();
                       return complete;
                     });
  if (!complete || !undisturbed()) return;
  // Looked up again by index, since the state reference may dangle after an event has added a
  // clip.
  ClipState& current = states_[index];
  if (current.playing && ended(current, now)) halt(current);
}

void Animation::step() {
  collect();
  double now = clock();
  // Size and element are read afresh each round because events may add clips during the loop.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i].playing) continue;
    Ref<Animation> self(this);
    stepClip(states_[i], now);
    if (!self || !isActiveAndEnabled()) return;
  }
}

void Animation::onEnable() {
  runtime().service<AnimationSystem>().add(*this);
  collect();
  double now = clock();
  for (ClipState& s : states_) {
    if (s.playing && !s.playhead.running()) s.playhead.resume(now);
  }
  // The isPlaying test matters because play() would halt another clip that has just been resumed.
  if (playAutomatically && clip && !isPlaying()) play();
}

void Animation::onDisable() {
  runtime().service<AnimationSystem>().remove(*this);
  double now = clock();
  // Idle playheads are paused too, which is harmless: onEnable resumes only those marked as
  // playing.
  for (ClipState& s : states_) s.playhead.pause(now);
}

}  // namespace bv::animation
