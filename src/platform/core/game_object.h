#pragma once
// GameObject: a named node of a scene with exactly one Transform and any number of
// components. The runtime owns every object; create them with Runtime::createObject() or
// instantiate() and end them with Runtime::destroy().

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace bv {

struct Scene;

class GameObject {
 public:
  GameObject(Runtime& runtime, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Tagged objects are listed with the runtime, so a look-up by tag visits only those.
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // Marked navigation-static: baked into the navigation mesh when its scene loads.
  bool isStatic() const { return static_; }
  void setStatic(bool value) { static_ = value; }

  bool activeSelf() const { return activeSelf_; }
  // False while a scene file or a copy is still being built, and for prefab templates.
  bool isLive() const { return live_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  Runtime& runtime() const { return *runtime_; }
  Scene* scene() const { return scene_; }
  // Place in the runtime's creation order (the order of the scene look-ups).
  size_t creationIndex() const { return tableIndex_; }
  // Moves whenever a component is added or destroyed, for caches of what the object carries.
  std::uint32_t componentsVersion() const { return componentsVersion_; }
  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
  bool destroyed() const { return !lifeline_->alive; }
  // Path of names from the root, "Canvas/Menu/Play".
  std::string path() const;

  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(typeOf<T>()));
  }
  Component* addComponent(const TypeInfo& type);
  // Adds a component built elsewhere (the scene loader, instantiate).
  Component* adoptComponent(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    }
    return nullptr;
  }
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) result.push_back(t);
    }
    return result;
  }
  // This object first, then its children depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    collectInChildren<T>(result, includeInactive);
    return result;
  }
  // This object first, then its parents.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parentObject()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  GameObject* parentObject() const;

  // Calls the operation of that name on every behaviour of this object (enabled or not),
  // with no receiver required. Inactive objects receive nothing.
  void sendMessage(std::string_view operation, const Value& argument = {});
  // The same on this object, then on each of its parents.
  void sendMessageUpwards(std::string_view operation, const Value& argument = {});
  // The same on this object and every active object below it.
  void broadcastMessage(std::string_view operation, const Value& argument = {});

 private:
  friend class Runtime;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
      child->gameObject().collectInChildren<T>(out, includeInactive);
    }
  }
  void receiveMessage(std::string_view operation, const Value& argument);

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool static_ = false;
  bool live_ = false;         // construction finished and callbacks may run
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<Lifeline> lifeline_;
  size_t tableIndex_ = 0;
  std::uint32_t componentsVersion_ = 0;
};

template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return gameObject_->getComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_->getComponentInChildren<T>(includeInactive);
}

// Switches an optional object: an unset or destroyed reference is skipped.
inline void setActiveIfSet(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace bv
