/*
 * Delivers an event by running its bindings in order, each through callOperation, and then its
 * code listeners. callOperation turns a failed lookup, or a std::exception thrown by a component's
 * operation, into error text that invoke passes to the log. Listeners are stored with the id that
 * addListener hands out and removeListener matches.
 */
#include "platform/core/event.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace bv {

int Event::addListener(Listener listener) {
  // Ids count up from 1 and a removed one is not handed out again, so removing twice matches
  // nothing the second time.
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Event::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::string callOperation(GameObject& target, const std::string& componentType,
                          const std::string& operation, const Value& argument) {
  if (componentType == "GameObject" || componentType.empty()) {
    if (operation == "SetActive") {
      target.setActive(argument.asBool());
      return {};
    }
    if (componentType == "GameObject") return "GameObject has no operation '" + operation + "'";
  }
  Component* component = target.getComponent(componentType);
  if (!component) return "object '" + target.path() + "' has no " + componentType;
  const TypeInfo& type = component->typeInfo();
  const MethodInfo* m = type.findMethod(operation);
  if (!m) return componentType + " has no operation '" + operation + "'";
  std::string failure;
  try {
    m->call(type.fromComponent(component), component, argument);
  } catch (const std::exception& e) {
    failure = componentType + "." + operation + " failed: " + e.what();
  }
  return failure;
}

void Event::invoke(const Value& value, Log* log) const {
  // Copies: a handler may change the bindings of the event that called it.
  auto bindingsNow = bindings;
  for (const EventBinding& b : bindingsNow) {
    GameObject* target = b.target.get();
    if (!target) {
      if (log) log->error("Event: binding " + b.component + "." + b.method + " has no target");
      continue;
    }
    std::string error = callOperation(*target, b.component, b.method, b.dynamic ? value : b.argument);
    if (!error.empty() && log) log->error("Event: " + error);
  }
  // Copied only after the bindings have run, so a listener added by a binding is still called in
  // this pass. One added or removed by a listener takes effect at the next invoke.
  auto listenersNow = listeners_;
  for (const auto& [id, listener] : listenersNow) {
    try {
      listener(value);
    } catch (const std::exception& e) {
      if (log) log->error(std::string("Event: listener failed: ") + e.what());
    }
  }
}

}  // namespace bv
