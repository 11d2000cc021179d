/*
 * Builds objects around one Transform and a list of owned components, and routes activation and
 * named messages through the tree those Transforms form. Tag, activation and component changes are
 * reported to the runtime, which keeps its own tables in step. Until an object is live, activation
 * changes only set its flag and new components are not announced. Message delivery holds checked
 * references, since receivers may destroy what is being visited.
 */
#include "platform/core/game_object.h"

#include "platform/core/runtime.h"

namespace bv {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), lifeline_(std::make_shared<Lifeline>()) {
  // Bypasses adoptComponent, so the Transform sits first in components_ and componentsVersion_
  // stays 0. The raw pointer must be taken before the move empties the unique_ptr.
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() { lifeline_->alive = false; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // Runs while tag_ still holds the old tag, because retag needs both names.
  runtime_->retag(*this, tag_, tag);
  tag_ = std::move(tag);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  // Under an inactive parent only the flag changes: the object's effective state was off and stays
  // off, so the runtime has no tree to switch.
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  if (!live_ || !parentActive) return;
  if (active) {
    runtime_->activateTree(*this);
  } else {
    runtime_->deactivateTree(*this);
  }
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const Transform* t = transform_->parent(); t; t = t->parent()) {
    result = t->gameObject().name() + "/" + result;
  }
  return result;
}

GameObject* GameObject::parentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.createComponent) {
    runtime_->log().error("addComponent: " + type.name + " cannot be created");
    return nullptr;
  }
  return adoptComponent(type.createComponent());
}

Component* GameObject::adoptComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  if (auto* b = dynamic_cast<Behaviour*>(c)) b->callbackMask_ = c->typeInfo().callbacks;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  runtime_->componentIndex_.add(*c);
  c->attached();
  // Comes last, once the owner, callback mask and index entry are set and attached() has run.
  if (live_) runtime_->componentAdded(*c);
  return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    // Climbing the base types lets a base type's name find a derived component.
    for (const TypeInfo* t = &c->typeInfo(); t; t = t->base) {
      if (t->name == typeName) return c.get();
    }
  }
  return nullptr;
}

void GameObject::receiveMessage(std::string_view operation, const Value& argument) {
  // Copy first: a receiver may add or remove components.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(components_.size());
  for (const auto& c : components_) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (!c) continue;
    const TypeInfo& type = c->typeInfo();
    const MethodInfo* m = type.findMethod(operation);
    if (!m) continue;
    runtime_->guarded(*c, "message", [&] { m->call(type.fromComponent(c), c, argument); });
  }
}

void GameObject::sendMessage(std::string_view operation, const Value& argument) {
  if (!activeInHierarchy()) return;
  receiveMessage(operation, argument);
}

void GameObject::sendMessageUpwards(std::string_view operation, const Value& argument) {
  Ref<GameObject> current(this);
  while (GameObject* o = current.get()) {
    // An inactive object receives nothing here, but the climb still goes on to its parents.
    o->sendMessage(operation, argument);
    current = o->destroyed() ? nullptr : o->parentObject();
  }
}

void GameObject::broadcastMessage(std::string_view operation, const Value& argument) {
  if (!activeInHierarchy()) return;
  receiveMessage(operation, argument);
  std::vector<Ref<GameObject>> children;
  // Listed after this object's own receivers ran, so children they added are included; the
  // references skip any child destroyed by an earlier sibling's receivers.
  for (Transform* child : transform_->children()) children.emplace_back(&child->gameObject());
  for (auto& child : children) {
    if (GameObject* o = child.get()) o->broadcastMessage(operation, argument);
  }
}

}  // namespace bv
