#pragma once
// Event: a designer-bindable notification (a button's click, a slider's change). Bindings
// from scene data name a target object, a component type on it ("GameObject" for the object
// itself), an operation and a fixed argument, or take the event's own value (`dynamic`).
// Code adds listeners at run time. Invoking runs the bindings in order, then the listeners.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace bv {

class GameObject;
class Log;

struct EventBinding {
  Ref<GameObject> target;
  std::string component;  // type name; "GameObject" calls SetActive on the object itself
  std::string method;
  Value argument;
  bool dynamic = false;  // pass the event's value instead of `argument`
};

class Event {
 public:
  using Listener = std::function<void(const Value&)>;

  int addListener(Listener listener);
  int addListener(std::function<void()> listener) {
    return addListener([l = std::move(listener)](const Value&) { l(); });
  }
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }
  // Calls every binding and listener; failures of one binding are logged to `log` (when
  // given) and do not stop the others.
  void invoke(const Value& value = {}, Log* log = nullptr) const;

  std::vector<EventBinding> bindings;
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

// Calls `operation` on the component of type `componentType` on `target` (or on the object
// itself for "GameObject"). Returns an error text, or empty on success.
std::string callOperation(GameObject& target, const std::string& componentType,
                          const std::string& operation, const Value& argument);

}  // namespace bv
