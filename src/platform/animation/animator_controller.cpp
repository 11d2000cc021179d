/*
 * Describes an animator's state machine as data and checks it before use. The reflected fields
 * refer to states and parameters by name; prepare() validates them in order and turns the names
 * into indices, which Animator then uses directly on each step. It runs after loading and also
 * from Animator::bind() when the controller is not yet prepared. The indices go stale if the lists
 * are reordered, so prepare() must then run again.
 */
#include "platform/animation/animator_controller.h"

#include "platform/animation/value_field.h"
#include "platform/core/reflect.h"

namespace bv::animation {

void AnimatorParameter::reflect(TypeBuilder<AnimatorParameter>& t) {
  t.field("name", &AnimatorParameter::name).field("type", &AnimatorParameter::type);
  valueField(t, "default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::reflect(TypeBuilder<AnimatorCondition>& t) {
  t.field("parameter", &AnimatorCondition::parameter)
      .field("mode", &AnimatorCondition::mode)
      .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorState::reflect(TypeBuilder<AnimatorState>& t) {
  t.field("name", &AnimatorState::name)
      .field("length", &AnimatorState::length)
      .field("loop", &AnimatorState::loop)
      .field("speed", &AnimatorState::speed)
      .field("events", &AnimatorState::events);
}

// fromIndex and toIndex are left out, since prepare() derives them from the names.
void AnimatorTransition::reflect(TypeBuilder<AnimatorTransition>& t) {
  t.field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("conditions", &AnimatorTransition::conditions)
      .field("hasExitTime", &AnimatorTransition::hasExitTime)
      .field("exitTime", &AnimatorTransition::exitTime)
      .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorController::reflect(TypeBuilder<AnimatorController>& t) {
  t.field("parameters", &AnimatorController::parameters)
      .field("states", &AnimatorController::states)
      .field("defaultState", &AnimatorController::defaultState)
      .field("transitions", &AnimatorController::transitions);
}

// Returns the first match, or -1. prepare() relies on the first match to find duplicates.
int AnimatorController::parameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::stateIndex(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Triggers and bools are tested by their flag, numbers against a threshold. A trigger takes If
// only, so no transition can wait for one to be unset.
bool modeFits(ParameterType type, ConditionMode mode) {
  switch (type) {
    case ParameterType::Trigger:
      return mode == ConditionMode::If;
    case ParameterType::Bool:
      return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Int:
    case ParameterType::Float:
      return mode != ConditionMode::If && mode != ConditionMode::IfNot;
  }
  // Reached only if type holds a value outside the enumerators.
  return false;
}

}  // namespace

// Returns the first problem found, with its place in the data, or an empty string. States and
// parameters are checked before transitions, so that the names looked up there are already known
// to be unique.
std::string AnimatorController::prepare() {
  // Cleared first and set only at the very end, so an early return leaves the controller
  // unprepared.
  prepared_ = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    std::string where = "parameters[" + std::to_string(i) + "]: ";
    if (p.name.empty()) return where + "a parameter needs a name";
    // The lookup finds the first holder of a name: if entries 0 and 2 share one, entry 2 gets 0
    // back and is reported.
    if (parameterIndex(p.name) != static_cast<int>(i)) {
      return where + "parameter '" + p.name + "' is declared twice";
    }
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    std::string where = "states[" + std::to_string(i) + "]: ";
    if (s.name.empty()) return where + "a state needs a name";
    if (stateIndex(s.name) != static_cast<int>(i)) {
      return where + "state '" + s.name + "' is declared twice";
    }
    if (s.length < 0.0f) return where + "length cannot be negative";
    if (s.speed < 0.0f) return where + "speed cannot be negative";
    std::string events = validateEvents(s.events, s.length);
    if (!events.empty()) return where + events;
  }
  // Without a named default the first state is used; with no states at all the index is -1, which
  // is not an error.
  defaultIndex_ = defaultState.empty() ? (states.empty() ? -1 : 0) : stateIndex(defaultState);
  if (!defaultState.empty() && defaultIndex_ < 0) {
    return "defaultState: unknown state '" + defaultState + "'";
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    AnimatorTransition& t = transitions[i];
    std::string where = "transitions[" + std::to_string(i) + "]: ";
    t.fromIndex = t.from == AnimatorTransition::kAnyState ? -1 : stateIndex(t.from);
    // -1 stands for "any state" as well as "not found", so the name has to be tested too.
    if (t.from != AnimatorTransition::kAnyState && t.fromIndex < 0) {
      return where + "unknown state '" + t.from + "'";
    }
    t.toIndex = stateIndex(t.to);
    if (t.toIndex < 0) return where + "unknown state '" + t.to + "'";
    for (size_t k = 0; k < t.conditions.size(); ++k) {
      AnimatorCondition& c = t.conditions[k];
      std::string at = where + "conditions[" + std::to_string(k) + "]: ";
      c.parameterIndex = parameterIndex(c.parameter);
      if (c.parameterIndex < 0) return at + "unknown parameter '" + c.parameter + "'";
      ParameterType type = parameters[static_cast<size_t>(c.parameterIndex)].type;
      // Rejected here because Animator::conditionsHold does not check the pairing: it would
      // compare a bool's unused number with the threshold.
      if (!modeFits(type, c.mode)) {
        return at + "mode " + bvEnumNames(c.mode)[static_cast<size_t>(c.mode)] +
               " does not apply to the " + bvEnumNames(type)[static_cast<size_t>(type)] +
               " parameter '" + c.parameter + "'";
      }
    }
    if (t.hasExitTime && t.exitTime < 0.0f) return where + "exitTime cannot be negative";
  }
  prepared_ = true;
  return {};
}

// Hands any error text back to the caller; the path is not needed.
std::string AnimatorController::afterLoad(const std::filesystem::path&) {
  return prepare();
}

}  // namespace bv::animation
