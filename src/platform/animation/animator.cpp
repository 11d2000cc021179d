/*
 * Runs a named-parameter store and, once a controller is bound, the state machine those parameters
 * drive. Public calls go through bind(), which copies the controller's parameters and enters its
 * default state when the controller has changed. enter() is the one place a state starts: it
 * restarts the playhead and sets the cursor from which the next step() looks for events and exit
 * times. step() fires events, then may take a transition, and uses generation_ to notice that an
 * event handler has replaced the state under it.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::animation {

namespace {
const char* typeName(ParameterType type) {
  return bvEnumNames(type)[static_cast<size_t>(type)];
}
}  // namespace

// The controller and speed go through their setters, so values from data are bound and clamped
// like those set from code.
void Animator::reflect(TypeBuilder<Animator>& t) {
  t.property<AssetRef<AnimatorController>>("controller", &Animator::controller,
                                           &Animator::setController)
      .field("unscaledTime", &Animator::unscaledTime)
      .property<float>("speed", &Animator::speed, &Animator::setSpeed)
      .method("setTrigger", &Animator::setTrigger)
      .method("resetTrigger", &Animator::resetTrigger);
}

double Animator::clock() const {
  return unscaledTime ? runtime().time().realSeconds() : runtime().time().gameSeconds();
}

// Parameter warnings use the bare name as key, while states and events add a prefix, so a state
// and a parameter of the same name each get their own warning. A missing parameter and a wrong
// type share one key, so only the first of the two is logged.
void Animator::warnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) {
    logWarning("Animator on '" + gameObject().path() + "': " + message);
  }
}

void Animator::setController(AssetRef<AnimatorController> controller) {
  controller_ = std::move(controller);
  bind();
}

void Animator::bind() {
  // boundOnce_ tells "never bound" from "bound to no controller", as bound_ is null in both cases.
  if (boundOnce_ && bound_ == controller_.get()) return;
  bool wasBound = bound_ != nullptr;
  boundOnce_ = true;
  bound_ = controller_.get();
  state_ = -1;
  // Tells a step() that is still firing events that its state is gone.
  ++generation_;
  if (!bound_) {
    // Values put in the free store before any controller was bound are kept.
    if (wasBound) parameters_.clear();  // the old controller's parameters go with it
    return;
  }
  if (!controller_->prepared()) {
    std::string error = controller_->prepare();
    if (!error.empty()) {
      logError("Animator on '" + gameObject().path() + "': controller '" + controller_->name +
               "': " + error);
      bound_ = nullptr;
      parameters_.clear();
      return;
    }
  }
  parameters_.clear();
  for (const AnimatorParameter& p : controller_->parameters) {
    Parameter value;
    value.name = p.name;
    value.type = p.type;
    // A trigger's default is not read, so it starts unset.
    if (p.type == ParameterType::Bool) value.flag = p.defaultValue.asBool();
    value.integer = p.defaultValue.asInt();
    value.number = p.defaultValue.asFloat();
    parameters_.push_back(value);
  }
  // With no states the index is -1 and state_ stays -1: the parameters work, but step() does
  // nothing.
  if (controller_->defaultStateIndex() >= 0) enter(controller_->defaultStateIndex(), 0.0);
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::parameter(const std::string& name, ParameterType type, bool create) {
  bind();
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    // A trigger can be read as a bool but not written as one: getBool passes, setBool gets the
    // warning.
    bool fits = p.type == type ||
                (type == ParameterType::Bool && p.type == ParameterType::Trigger && !create);
    if (fits) return &p;
    if (!bound_ && create) {
      p.type = type;  // a free store takes whatever it is given
      return &p;
    }
    warnOnce(name, "parameter '" + name + "' is " + typeName(p.type) + ", not " + typeName(type));
    return nullptr;
  }
  if (!bound_) {
    // Reading an unknown name in the free store neither creates it nor warns; the getters then
    // answer false or 0.
    if (!create) return nullptr;
    Parameter p;
    p.name = name;
    p.type = type;
    parameters_.push_back(p);
    return &parameters_.back();
  }
  warnOnce(name, "parameter '" + name + "' does not exist");
  return nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
  if (Parameter* p = parameter(name, ParameterType::Bool, true)) p->flag = value;
}
void Animator::setInteger(const std::string& name, int value) {
  if (Parameter* p = parameter(name, ParameterType::Int, true)) p->integer = value;
}
void Animator::setFloat(const std::string& name, float value) {
  if (Parameter* p = parameter(name, ParameterType::Float, true)) p->number = value;
}
void Animator::setTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, ParameterType::Trigger, true)) p->flag = true;
}
void Animator::resetTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, ParameterType::Trigger, true)) p->flag = false;
}
bool Animator::getBool(const std::string& name) {
  Parameter* p = parameter(name, ParameterType::Bool, false);
  return p && p->flag;
}
int Animator::getInteger(const std::string& name) {
  Parameter* p = parameter(name, ParameterType::Int, false);
  return p ? p->integer : 0;
}
float Animator::getFloat(const std::string& name) {
  Parameter* p = parameter(name, ParameterType::Float, false);
  return p ? p->number : 0.0f;
}
bool Animator::hasParameter(const std::string& name) {
  bind();
  for (const Parameter& p : parameters_) {
    if (p.name == name) return true;
  }
  return false;
}
int Animator::parameterCount() {
  bind();
  return static_cast<int>(parameters_.size());
}

// ---------------------------------------------------------------- states

bool Animator::hasState() {
  bind();
  return state_ >= 0;
}

// Does not bind and does not check: call it only after hasState() has returned true or enter() has
// set state_.
const AnimatorState& Animator::state() const {
  return bound_->states[static_cast<size_t>(state_)];
}

double Animator::stateRate() const {
  return static_cast<double>(state().speed) * speed_;
}

// Starts a state at the given time in seconds. The cursor begins at that same time with atStart_
// set, so the next step counts events exactly there but none before it. The generation changes
// even when the same state is entered again.
void Animator::enter(int stateIndex, double time) {
  state_ = stateIndex;
  // One clock reading serves both calls, so restart and rate apply from the same instant.
  double now = clock();
  playhead_.restart(now, time, isActiveAndEnabled());
  playhead_.setRate(now, stateRate());
  cursor_ = time;
  atStart_ = true;
  ++generation_;
}

void Animator::setSpeed(float speed) {
  // Written so that NaN also ends up as 0.
  speed_ = speed > 0.0f ? speed : 0.0f;
  if (hasState()) playhead_.setRate(clock(), stateRate());
}

std::string Animator::currentStateName() {
  return hasState() ? state().name : std::string();
}

float Animator::stateTime() {
  return hasState() ? static_cast<float>(playhead_.at(clock())) : 0.0f;
}

float Animator::normalizedTime() {
  if (!hasState()) return 0.0f;
  double length = state().length;
  return length > 0.0 ? static_cast<float>(playhead_.at(clock()) / length) : 1.0f;
}

bool Animator::play(const std::string& name, float normalizedTime) {
  bind();
  int index = bound_ ? bound_->stateIndex(name) : -1;
  if (index < 0) {
    warnOnce("state:" + name, "state '" + name + "' does not exist");
    return false;
  }
  // A normalised time of 0.5 in a state of 4 s enters at 2 s. Negative values become 0; values
  // above 1 pass through.
  enter(index, std::max(0.0f, normalizedTime) * bound_->states[static_cast<size_t>(index)].length);
  return true;
}

// ---------------------------------------------------------------- the step

bool Animator::conditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const Parameter& p = parameters_[static_cast<size_t>(c.parameterIndex)];
    double value = p.type == ParameterType::Int ? p.integer : p.number;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = p.flag;
        break;
      case ConditionMode::IfNot:
        holds = !p.flag;
        break;
      case ConditionMode::Greater:
        holds = value > c.threshold;
        break;
      case ConditionMode::Less:
        holds = value < c.threshold;
        break;
      case ConditionMode::Equals:
        // The cast drops the fraction, so a threshold of 2.5 equals the integer 2 here, while
        // Greater and Less compare with 2.5 itself.
        holds = p.type == ParameterType::Int ? p.integer == static_cast<int>(c.threshold)
                                             : p.number == c.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = p.type == ParameterType::Int ? p.integer != static_cast<int>(c.threshold)
                                             : p.number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::exitTimeHolds(const AnimatorTransition& transition, double from, double to,
                             bool includeFrom) const {
  if (!transition.hasExitTime) return true;
  double length = state().length;
  double exit = transition.exitTime;
  if (!state().loop || length <= 0.0) {
    // A state of length 0 counts as finished, so any exit time up to 1 holds in its first step.
    double normalized = length > 0.0 ? to / length : 1.0;
    return normalized + kTimeSlack >= exit;
  }
  // A looping state passes its exit time once per loop: exit, exit + 1, exit + 2, ...
  // Windows of successive steps meet at `to` + slack, so no pass counts twice.
  double a = from / length, b = to / length;
  // k is the first repeat inside the window. With length 2, exit 0.75 and a step from 3.0 to 3.6,
  // a is 1.5 and b 1.8; k is 1 and 1.75 is reached, so it holds. The next step to 4.0 gives k = 2,
  // and 2.75 is not reached. With includeFrom, ceil also accepts an exit exactly at the start.
  double k =
      includeFrom ? std::ceil(a - exit - kTimeSlack) : std::floor(a + kTimeSlack - exit) + 1.0;
  // The clamp stops a pass before the first one: an exit time of 1.5 does not hold at 0.5.
  return exit + std::max(0.0, k) <= b + kTimeSlack;
}

const AnimatorTransition* Animator::chooseTransition(double from, double to,
                                                     bool includeFrom) const {
  for (const AnimatorTransition& t : bound_->transitions) {
    // prepare() stores -1 for a transition that starts from any state.
    if (t.fromIndex != -1) continue;
    // Without this skip, a "*" transition whose conditions stay true would restart its own target
    // again and again.
    if (t.toIndex == state_ && !t.canTransitionToSelf) continue;
    if (conditionsHold(t) && exitTimeHolds(t, from, to, includeFrom)) return &t;
  }
  for (const AnimatorTransition& t : bound_->transitions) {
    if (t.fromIndex != state_) continue;
    if (conditionsHold(t) && exitTimeHolds(t, from, to, includeFrom)) return &t;
  }
  return nullptr;
}

void Animator::step() {
  if (!hasState()) return;
  AssetRef<AnimatorController> keep = controller_;  // events may replace it
  Ref<Animator> self(this);                         // or even end this animator
  double to = playhead_.at(clock());
  double from = cursor_;
  bool includeFrom = atStart_;
  // Stored before the events fire: a handler that calls play() sets a new cursor and atStart_
  // through enter(), and writing these afterwards would overwrite them.
  cursor_ = to;
  atStart_ = false;
  std::uint64_t generation = generation_;
  // self is tested first, because the other terms read members of this animator. Comparing state_
  // would not be enough, since a handler may re-enter the same state.
  auto undisturbed = [&] {
    return self && generation == generation_ && isActiveAndEnabled() && bound_ == keep.get();
  };

  const AnimatorState& current = state();
  Repeat repeat = current.loop && current.length > 0.0f ? Repeat::Loop : Repeat::None;
  forEachEventPassed(current.events, current.length, repeat, from, to, includeFrom,
                     [&](const AnimationEvent& event) {
                       if (!sendEvent(gameObject(), event)) {
                         warnOnce("event:" + event.function,
                                  "animation event '" + event.function + "' has no receiver");
                       }
                       return undisturbed();
                     });
  // The window from..to belongs to the old state, so it must not be used to choose a transition
  // out of a new one.
  if (!undisturbed()) return;

  if (const AnimatorTransition* t = chooseTransition(from, to, includeFrom)) {
    // Only triggers named by the chosen transition are cleared; other set triggers wait for a
    // later step.
    for (const AnimatorCondition& c : t->conditions) {
      Parameter& p = parameters_[static_cast<size_t>(c.parameterIndex)];
      if (p.type == ParameterType::Trigger) p.flag = false;  // consumed
    }
    enter(t->toIndex, 0.0);
  }
}

void Animator::onEnable() {
  runtime().service<AnimationSystem>().add(*this);
  bind();
  // bind() may just have entered a state with the playhead already running; otherwise the playhead
  // goes on from where it was held.
  if (!playhead_.running()) playhead_.resume(clock());
}

void Animator::onDisable() {
  runtime().service<AnimationSystem>().remove(*this);
  playhead_.pause(clock());
}

}  // namespace bv::animation
