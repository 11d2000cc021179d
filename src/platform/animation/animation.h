#pragma once
// Animation: plays clips by name (the classic clip player of guns and props).
//
// Contract (main thread only):
// - Clips come from `clips` plus the default `clip`; each is addressed by its name.
// - play(name) stops every other clip and starts this one at time 0; a clip already
//   playing goes on without rewinding. A clip that ends on its own (Once) stops being
//   playing exactly length ÷ speed seconds after it started, in game time (real time with
//   `unscaledTime`); the answer of isPlaying() is exact at any moment of the frame.
// - Events are called, by name on this object, in the animate step after their time was
//   passed; an event at the very end of a Once clip still comes.
// - Per-clip speed persists across plays; negative speeds count as 0.
// - Switching the component off freezes its clips; switching it on resumes them and, with
//   `playAutomatically`, plays the default clip if nothing is playing.

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/playhead.h"
#include "platform/core/component.h"

namespace bv::animation {

class Animation : public Behaviour {
  BV_COMPONENT(Animation, Behaviour)
 public:
  AssetRef<AnimationClip> clip;  // the default clip
  std::vector<AssetRef<AnimationClip>> clips;
  bool playAutomatically = true;
  bool unscaledTime = false;

  // The default clip; false when there is none.
  bool play();
  // False, with a warning, when there is no clip of that name.
  bool play(const std::string& name);
  void stop();
  void stop(const std::string& name);
  void rewind(const std::string& name);
  bool isPlaying();
  bool isPlaying(const std::string& name);

  // Seconds at speed 1; 0 for an unknown clip.
  float clipLength(const std::string& name);
  float speed(const std::string& name);
  void setSpeed(const std::string& name, float speed);
  // Seconds into the clip (within 0..length for every wrap mode); 0 when not playing.
  float time(const std::string& name);
  AnimationClip* getClip(const std::string& name);
  void addClip(AssetRef<AnimationClip> clip);
  int clipCount();

  // One step: events and clip ends (AnimationSystem).
  void step();

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<Animation>& t);

 private:
  struct ClipState {
    AssetRef<AnimationClip> clip;
    Playhead playhead;
    float speed = 1.0f;
    bool playing = false;
    double cursor = 0.0;
    bool atStart = false;
  };

  double clock() const;
  void collect();
  void insert(const AssetRef<AnimationClip>& clip);
  ClipState* find(const std::string& name);
  bool ended(const ClipState& state, double now) const;
  void halt(ClipState& state);
  void stepClip(ClipState& state, double now);

  std::vector<ClipState> states_;
  std::uint64_t generation_ = 0;  // changes with every play and stop
};

}  // namespace bv::animation
