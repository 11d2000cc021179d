#pragma once
// Animator: named parameters (bool, int, float, trigger) and, with a controller, the state
// machine they drive.
//
// Without a controller the animator is a plain parameter store: setting a name creates it.
// With one, only the controller's parameters exist; setting or reading another name, or
// one of another type, writes a warning (once per name) and does nothing.
//
// State machine, advanced by the AnimationSystem's animate step (after update and
// routines), in game time times `speed` times the state's speed (real time with
// `unscaledTime`):
// - The animator enters the controller's default state when the controller is set.
// - Each step first calls the events that the current state's time passed, by name on this
//   object, then takes at most one transition: the first "*" transition whose conditions
//   hold, else the first of the current state's. An exit time holds from that normalised
//   time on in a state that does not loop, and in a looping one only in the step that
//   passes it (or one of its repeats a whole loop later).
// - A trigger stays set until a transition that names it is taken (which resets it: it is
//   consumed exactly once) or until resetTrigger().
// - The new state starts at time 0 at the moment of the step; its events at time 0 come
//   with the next step.
// - Switching the animator off freezes its state and parameters; switching it on resumes.
// Main thread only.

#include <set>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/playhead.h"
#include "platform/core/component.h"

namespace bv::animation {

class Animator : public Behaviour {
  BV_COMPONENT(Animator, Behaviour)
 public:
  bool unscaledTime = false;

  const AssetRef<AnimatorController>& controller() const { return controller_; }
  // Takes the controller's parameters at their defaults and enters its default state.
  void setController(AssetRef<AnimatorController> controller);

  void setBool(const std::string& name, bool value);
  void setInteger(const std::string& name, int value);
  void setFloat(const std::string& name, float value);
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // A trigger reads as a bool: true while set.
  bool getBool(const std::string& name);
  int getInteger(const std::string& name);
  float getFloat(const std::string& name);
  bool isTriggerSet(const std::string& name) { return getBool(name); }
  bool hasParameter(const std::string& name);
  int parameterCount();

  float speed() const { return speed_; }
  // Negative speeds count as 0 (the animator holds still).
  void setSpeed(float speed);

  // The current state; empty without a controller or states.
  std::string currentStateName();
  bool isInState(const std::string& name) { return hasState() && currentStateName() == name; }
  // Seconds since the state was entered, times the speeds.
  float stateTime();
  // stateTime over the state's length (grows past 1; 1 for a state of length 0).
  float normalizedTime();
  // Enters a state at once, at a normalised time; false when there is no such state.
  bool play(const std::string& state, float normalizedTime = 0.0f);

  // One step of the state machine (AnimationSystem).
  void step();

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<Animator>& t);

 private:
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    bool flag = false;
    int integer = 0;
    float number = 0.0f;
  };

  double clock() const;
  void bind();
  bool hasState();
  const AnimatorState& state() const;
  Parameter* parameter(const std::string& name, ParameterType type, bool create);
  void warnOnce(const std::string& name, const std::string& message);
  void enter(int stateIndex, double time);
  double stateRate() const;
  bool conditionsHold(const AnimatorTransition& transition) const;
  bool exitTimeHolds(const AnimatorTransition& transition, double from, double to,
                     bool includeFrom) const;
  const AnimatorTransition* chooseTransition(double from, double to, bool includeFrom) const;

  AssetRef<AnimatorController> controller_;
  const AnimatorController* bound_ = nullptr;
  bool boundOnce_ = false;
  std::vector<Parameter> parameters_;
  int state_ = -1;
  Playhead playhead_;
  double cursor_ = 0.0;           // state time up to which events and exit times were seen
  bool atStart_ = false;          // the next step also counts events at the cursor
  std::uint64_t generation_ = 0;  // changes whenever the state is replaced
  float speed_ = 1.0f;
  std::set<std::string> warned_;
};

}  // namespace bv::animation
