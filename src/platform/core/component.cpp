/*
 * Passes what components and behaviours ask for on to their game object and the runtime, whose
 * scheduler keeps the routines and delayed calls with the behaviour as owner. transform(),
 * runtime(), name(), tag() and the log calls use gameObject_ unchecked, so the component has to be
 * on an object first.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv {

Component::Component() : lifeline_(std::make_shared<Lifeline>()) {}

// The Lifeline is shared, so whoever still holds it can see that the component is gone.
Component::~Component() { lifeline_->alive = false; }

Transform& Component::transform() const { return gameObject_->transform(); }
Runtime& Component::runtime() const { return gameObject_->runtime(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view tag) const { return gameObject_->compareTag(tag); }
void Component::log(std::string_view text) const { runtime().log().info(text); }
void Component::logWarning(std::string_view text) const { runtime().log().warning(text); }
void Component::logError(std::string_view text) const { runtime().log().error(text); }

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object, or once destroyed, only the flag changes.
  if (!hasObject() || destroyed()) return;
  Runtime& r = runtime();
  if (enabled) {
    if (gameObject().activeInHierarchy() && gameObject().isLive()) r.enableBehaviour(*this);
  } else if (callbacksOn_) {
    // Reached only when onEnable ran, so a behaviour on an inactive object gets no unpaired
    // onDisable.
    r.disableBehaviour(*this);
  }
}

RoutineId Behaviour::startRoutine(Routine routine, std::string debugName) {
  if (!routine.valid()) return {};
  // Only the object's state counts here; a disabled behaviour can still start routines.
  if (!gameObject().activeInHierarchy()) {
    logError("Routine '" + debugName + "' could not be started: object '" + gameObject().path() +
             "' is inactive");
    return {};
  }
  return runtime().scheduler().start(*this, std::move(routine), std::move(debugName));
}

void Behaviour::startRoutine(std::string_view operation) {
  const MethodInfo* m = typeInfo().findMethod(operation);
  if (!m) {
    logError("startRoutine: " + typeInfo().name + " has no operation '" + std::string(operation) +
             "'");
    return;
  }
  m->call(typeInfo().fromComponent(this), this, Value{});
}

void Behaviour::stopRoutine(RoutineId id) { runtime().scheduler().stop(*this, id); }
void Behaviour::stopAllRoutines() { runtime().scheduler().stopAll(*this); }

void Behaviour::invoke(std::string_view operation, float delay) {
  // The rate of -1 stands for a single call without repeats.
  invokeRepeating(operation, delay, -1.0f);
}

void Behaviour::invokeRepeating(std::string_view operation, float delay, float rate) {
  // Looked up now, so an unknown name is logged at once and not after the delay.
  const MethodInfo* m = typeInfo().findMethod(operation);
  if (!m) {
    logError("Invoke: " + typeInfo().name + " has no operation '" + std::string(operation) + "'");
    return;
  }
  runtime().scheduler().invoke(*this, std::string(operation), *m, delay, rate);
}

void Behaviour::cancelInvoke() { runtime().scheduler().cancelInvokes(*this, {}); }
void Behaviour::cancelInvoke(std::string_view operation) {
  // An empty name is what cancelInvoke() passes to end them all, so here it does nothing.
  if (!operation.empty()) runtime().scheduler().cancelInvokes(*this, operation);
}
bool Behaviour::isInvoking() const { return !invokes_.empty(); }
bool Behaviour::isInvoking(std::string_view operation) const {
  return runtime().scheduler().isInvoking(*this, operation);
}

void startRoutineFromCall(Component* component, Routine routine) {
  // For null, or a component that is no Behaviour, the routine is dropped without a message.
  auto* behaviour = dynamic_cast<Behaviour*>(component);
  if (behaviour) behaviour->startRoutine(std::move(routine));
}

}  // namespace bv
