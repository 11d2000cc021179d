#pragma once
// Components and behaviours. A component lives on exactly one GameObject and is owned by it;
// behaviours add the `enabled` switch and the lifecycle callbacks the runtime calls.
//
// Callback contract (all on the main thread):
// - awake: once, when the object is first active in the hierarchy (at creation if it is).
// - onEnable / onDisable: whenever the behaviour becomes active-and-enabled or stops being so.
// - start: once, before the first update, at the start phase of the frame after it was enabled.
// - update / fixedUpdate / lateUpdate: scheduled only when the type overrides them.
// - onDestroy: once, when destroyed, if awake ran.
// - contact callbacks: after each physics step, for both objects of a pair.
// Override callbacks in the public section so the runtime can see which ones a type has.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace bv {

class GameObject;
class Transform;
class Runtime;
class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& typeInfo() const = 0;
  static constexpr const char* kTypeName = "Component";
  using Base = void;
  static void bvDescribeKind(TypeInfo&) {}

  GameObject& gameObject() const { return *gameObject_; }
  bool hasObject() const { return gameObject_ != nullptr; }
  Transform& transform() const;
  Runtime& runtime() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;
  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
  bool destroyed() const { return !lifeline_->alive; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // Trace lines through the runtime's log.
  void log(std::string_view text) const;
  void logWarning(std::string_view text) const;
  void logError(std::string_view text) const;

  // Once, when the component has been put on its object (scene load, addComponent, copies),
  // active or not; for registries of components that look-ups would otherwise search for.
  virtual void attached() {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend class ComponentIndex;
  GameObject* gameObject_ = nullptr;
  std::shared_ptr<Lifeline> lifeline_;
  // Where the runtime's component index files this component (component_index.h).
  std::int32_t indexBucket_ = -1;
  std::int32_t indexSlot_ = -1;
  std::uint64_t attachOrder_ = 0;
};

class Behaviour : public Component {
 public:
  using Base = Component;
  static constexpr const char* kTypeName = "Behaviour";
  static void bvDescribeKind(TypeInfo&) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return callbacksOn_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

  // Starts a routine on this behaviour; it runs to its first wait at once. Refused (with an
  // error line) while the object is inactive, like the routine would be stopped anyway.
  RoutineId startRoutine(Routine routine, std::string debugName = {});
  // Starts the operation of that name if it returns a Routine (or just calls it).
  void startRoutine(std::string_view operation);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed and repeating calls of an operation by name, in game time. They keep running
  // while the behaviour is disabled or its object inactive; they end with the behaviour.
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view operation);
  bool isInvoking() const;
  bool isInvoking(std::string_view operation) const;

  std::uint32_t callbackMask() const { return callbackMask_; }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class RoutineScheduler;
  template <class T>
  friend void describeComponent(TypeInfo&);

  bool enabled_ = true;
  bool awoken_ = false;
  bool callbacksOn_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  std::uint32_t callbackMask_ = 0;
  int updateSlot_ = -1;
  int fixedUpdateSlot_ = -1;
  int lateUpdateSlot_ = -1;
  std::vector<std::uint64_t> routines_;
  std::vector<std::uint64_t> invokes_;
};

template <class T>
constexpr std::uint32_t callbackMaskOf() {
  std::uint32_t mask = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Behaviour::update)>)
      mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Behaviour::fixedUpdate)>)
      mask |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Behaviour::lateUpdate)>)
      mask |= kCallsLateUpdate;
    constexpr bool triggers =
        !std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Behaviour::onTriggerEnter)> ||
        !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Behaviour::onTriggerStay)> ||
        !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Behaviour::onTriggerExit)>;
    constexpr bool collisions =
        !std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Behaviour::onCollisionEnter)> ||
        !std::is_same_v<decltype(&T::onCollisionStay), decltype(&Behaviour::onCollisionStay)> ||
        !std::is_same_v<decltype(&T::onCollisionExit), decltype(&Behaviour::onCollisionExit)>;
    if constexpr (triggers) mask |= kCallsTriggerContacts;
    if constexpr (collisions) mask |= kCallsCollisionContacts;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), decltype(&Behaviour::onTriggerStay)>)
      mask |= kCallsTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), decltype(&Behaviour::onCollisionStay)>)
      mask |= kCallsCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::onApplicationPause), decltype(&Behaviour::onApplicationPause)>)
      mask |= kCallsApplicationPause;
    if constexpr (!std::is_same_v<decltype(&T::onApplicationQuit), decltype(&Behaviour::onApplicationQuit)>)
      mask |= kCallsApplicationQuit;
  }
  return mask;
}

template <class T>
void describeComponent(TypeInfo& info) {
  static_assert(std::is_base_of_v<Component, T>);
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  info.callbacks = callbackMaskOf<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
}

}  // namespace bv
