// Runtime: object creation, copies, activation callbacks and destruction.
#include <algorithm>
#include <functional>

#include "platform/core/field_codec.h"
#include "platform/core/runtime.h"

namespace bv {

// ---------------------------------------------------------------- lifecycle

void Runtime::awakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  // Set before the call, so an awake that activates its own object does not run again, and one
  // that throws is not retried. The flag later decides whether onDestroy is due.
  b.awoken_ = true;
  guarded(b, "awake", [&b] { b.awake(); });
}

void Runtime::enableBehaviour(Behaviour& b) {
  if (b.callbacksOn_ || b.destroyed()) return;
  // callbacksOn_ pairs onEnable with onDisable: neither runs twice in a row, even when a callback
  // switches the behaviour again.
  b.callbacksOn_ = true;
  guarded(b, "onEnable", [&b] { b.onEnable(); });
  // onEnable may have disabled the behaviour again, and then it must not reach the lists or the
  // queue.
  if (b.destroyed() || !b.callbacksOn_) return;
  if (b.started_) {
    schedule(b);
  } else if (!b.startQueued_) {
    // At most one queue entry at a time: switching off and on before the next runStarts() does not
    // add a second.
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
}

void Runtime::disableBehaviour(Behaviour& b) {
  if (!b.callbacksOn_) return;
  b.callbacksOn_ = false;
  // Taken off the lists before the callback, so an onDisable that throws still leaves nothing
  // scheduled. Routines are not stopped here; deactivateTree() and the destruction paths do that.
  unschedule(b);
  guarded(b, "onDisable", [&b] { b.onDisable(); });
}

void Runtime::componentAdded(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  // On an inactive object nothing happens yet; activateTree() makes up for it once the object
  // becomes active.
  if (!b || !component.gameObject().activeInHierarchy()) return;
  awakeBehaviour(*b);
  // awake runs even for a disabled behaviour, onEnable does not. The state is tested again because
  // awake may have changed it.
  if (b->enabled_ && !b->destroyed() && component.gameObject().activeInHierarchy()) {
    enableBehaviour(*b);
  }
}

namespace {
// Lists a parent before its children. The entries are Refs because callbacks run while the list is
// in use and may destroy objects further down.
void collectTree(GameObject& object, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&object);
  for (Transform* child : object.transform().children()) collectTree(child->gameObject(), out);
}
}  // namespace

void Runtime::activateTree(GameObject& root) {
  std::vector<Ref<GameObject>> objects;
  collectTree(root, objects);
  for (Ref<GameObject>& ref : objects) {
    GameObject* o = ref.get();
    if (!o || !o->live_ || !o->activeInHierarchy()) continue;
    // A copy of the behaviours, since awake and onEnable may add or remove components and so
    // change the list being walked.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : o->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    }
    for (Ref<Behaviour>& bref : behaviours) {
      Behaviour* b = bref.get();
      if (!b || !o->activeInHierarchy()) continue;
      // awake and onEnable run as a pair for each behaviour: with A and B on one object the order
      // is A awake, A onEnable, B awake, B onEnable. A cannot count on B having been awoken.
      awakeBehaviour(*b);
      if (!b->destroyed() && b->enabled_ && o->activeInHierarchy()) enableBehaviour(*b);
    }
  }
}

// Expects the activity flags to be changed already: objects still active in the hierarchy are
// passed over, which also spares those that an earlier onDisable switched back on.
void Runtime::deactivateTree(GameObject& root) {
  std::vector<Ref<GameObject>> objects;
  collectTree(root, objects);
  for (Ref<GameObject>& ref : objects) {
    GameObject* o = ref.get();
    if (!o || o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      disableBehaviour(*b);
      scheduler_.stopAll(*b);  // routines end when their object is switched off
    }
  }
}

// ---------------------------------------------------------------- objects

void Runtime::retag(GameObject& object, std::string_view from, std::string_view to) {
  // Keeps tagged_ in step with a tag change but does not write the object's own tag. Untagged
  // objects are not stored, so moving from "Untagged" to "Enemy" just appends, and the reverse
  // just removes.
  if (from != kUntagged) {
    if (auto it = tagged_.find(from); it != tagged_.end()) std::erase(it->second, &object);
  }
  if (to != kUntagged) {
    auto it = tagged_.find(to);
    if (it == tagged_.end()) it = tagged_.emplace(std::string(to), std::vector<GameObject*>{}).first;
    it->second.push_back(&object);
  }
}

std::vector<GameObject*> Runtime::taggedInSceneOrder(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> result;
  auto keep = [this](const GameObject* o) { return inScenes(o) && o->activeInHierarchy(); };
  if (tag == kUntagged) {
    for (const auto& o : objects_) {
      if (inScenes(o.get()) && o->compareTag(tag) && o->activeInHierarchy()) {
        result.push_back(o.get());
        // objects_ is already in creation order, so the first match is the answer and the walk can
        // stop.
        if (firstOnly) break;
      }
    }
    return result;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return result;
  for (GameObject* o : it->second) {
    if (keep(o)) result.push_back(o);
  }
  // A tag's list is in the order of tagging, not of creation, so it has to be sorted even when
  // just the first is wanted.
  std::sort(result.begin(), result.end(),
            [](const GameObject* a, const GameObject* b) { return a->creationIndex() < b->creationIndex(); });
  if (firstOnly && result.size() > 1) result.resize(1);
  return result;
}

void Runtime::registerObject(std::unique_ptr<GameObject> object) {
  // Taken before the push, so it equals the slot the object is about to get. tearDown() uses it to
  // find the slot without a search.
  object->tableIndex_ = objects_.size();
  for (const auto& c : object->components()) componentIndex_.add(*c);
  objects_.push_back(std::move(object));
  ++liveObjects_;
}

// The object is owned by objects_ from here on but not live, so look-ups and activateTree() pass
// over it until the caller sets live_ or calls goLive(). A null scene means the active one.
GameObject& Runtime::createDetached(std::string name, Scene* scene) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref.scene_ = scene ? scene : activeScene_;
  registerObject(std::move(object));
  return ref;
}

GameObject& Runtime::createObject(std::string name) {
  GameObject& object = createDetached(std::move(name), activeScene_);
  object.live_ = true;
  return object;
}

GameObject& Runtime::createObject(std::string name, Transform* parent) {
  GameObject& object = createDetached(std::move(name), parent ? parent->gameObject().scene() : activeScene_);
  object.transform().setParent(parent, false);
  // Comes after the parent is set, so the object is in its place before look-ups can return it.
  object.live_ = true;
  return object;
}

void Runtime::goLive(GameObject& root) {
  std::vector<Ref<GameObject>> objects;
  collectTree(root, objects);
  // The whole tree is marked before any callback runs, so an awake in the root can already find
  // its children by look-up.
  for (auto& ref : objects) ref->live_ = true;
  if (root.activeInHierarchy()) activateTree(root);
}

void Runtime::setScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  // Each object carries its own scene pointer and is tested by it, so the children have to follow.
  for (Transform* child : object.transform().children()) setScene(child->gameObject(), scene);
}

// Works in two passes. The first builds all objects and components and records which copy belongs
// to which original; the second copies the fields with that record at hand. In one pass, a field
// of the root that points at a child would be read before the child's copy exists. The copies are
// not live on return.
void Runtime::copyHierarchyInto(const GameObject& original, GameObject*& copyRoot, Scene* scene) {
  CopyContext context;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<GameObject&(const GameObject&, Transform*)> clone =
      [&](const GameObject& source, Transform* parent) -> GameObject& {
    GameObject& copy = createDetached(source.name(), scene);
    copy.setTag(source.tag_);
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    copy.static_ = source.static_;
    Transform& t = copy.transform();
    t.localPosition_ = source.transform().localPosition_;
    t.localRotation_ = source.transform().localRotation_;
    t.localScale_ = source.transform().localScale_;
    if (parent) {
      t.parent_ = parent;
      parent->children_.push_back(&t);
    }
    t.moved();
    context.objects[&source] = &copy;
    context.components[&source.transform()] = &t;
    for (const auto& component : source.components()) {
      // The new object already has its Transform, whose values were copied above, so making
      // another would give it two.
      if (component.get() == &source.transform() || component->destroyed()) continue;
      const TypeInfo& type = component->typeInfo();
      if (!type.createComponent) continue;
      std::unique_ptr<Component> made = type.createComponent();
      if (auto* b = dynamic_cast<Behaviour*>(made.get())) {
        b->enabled_ = static_cast<const Behaviour*>(component.get())->enabled_;
      }
      context.components[component.get()] = made.get();
      // The raw pointer stays good after the move below, because moving a unique_ptr does not move
      // the component it owns.
      pairs.emplace_back(component.get(), made.get());
      copy.adoptComponent(std::move(made));
    }
    for (Transform* child : source.transform().children()) clone(child->gameObject(), &t);
    return copy;
  };
  copyRoot = &clone(original, nullptr);
  for (auto& [source, target] : pairs) {
    const TypeInfo& type = source->typeInfo();
    // The fields work on the address of the concrete type, which can differ from that of its
    // Component base, hence the conversion on both sides.
    void* to = type.fromComponent(target);
    const void* from = type.fromComponent(const_cast<Component*>(source));
    for (const FieldInfo& f : type.fields) f.copy(to, from, context);
  }
}

GameObject& Runtime::instantiate(const GameObject& original, Transform* parent) {
  Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
  GameObject* copy = nullptr;
  copyHierarchyInto(original, copy, scene);
  if (parent) copy->transform().setParent(parent, false);
  // Comes last, so awake and onEnable see copied fields and the final parent.
  goLive(*copy);
  return *copy;
}

GameObject& Runtime::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
  GameObject* copy = nullptr;
  copyHierarchyInto(original, copy, scene);
  if (parent) copy->transform().setParent(parent, false);
  // Placed after the parent is set and before goLive(), so the first callbacks already see the
  // requested position.
  copy->transform().setPositionAndRotation(position, rotation);
  goLive(*copy);
  return *copy;
}

void Runtime::destroy(GameObject* object, float delay) {
  if (!object || object->destroyed() || object->scene_ == templates_) return;
  if (delay > 0.0f) {
    // Due by the scaled clock: asked for at 10 with a delay of 2.5, it goes in the first flush at
    // 12.5 or later, and waits while timeScale_ is 0. If the object dies earlier, the Ref is
    // simply empty by then.
    delayedDestroys_.push_back({time_.time_ + delay, Ref<GameObject>(object), {}});
    return;
  }
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::destroy(Component* component, float delay) {
  if (!component || component->destroyed()) return;
  // Refused because the rest of the runtime reaches an object's parent and children through its
  // Transform.
  if (dynamic_cast<Transform*>(component)) {
    log_.error("Destroying a Transform is not allowed; destroy its object instead");
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys_.push_back({time_.time_ + delay, {}, Ref<Component>(component)});
    return;
  }
  // Queueing one component twice does no harm: the second Ref is empty when its turn comes.
  componentDestroyQueue_.emplace_back(component);
}

void Runtime::destroyImmediate(GameObject* object) {
  // Unlike destroy(), this does not refuse objects of the template scene.
  if (!object || object->destroyed()) return;
  destroyNow(*object);
}

void Runtime::flushDestroyed() {
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
      if (d.due > time_.time_) return false;
      due.push_back(std::move(d));
      return true;
    });
    for (auto& d : due) {
      // With no delay this joins the ordinary queue, which is emptied further down, so a due
      // object goes in this same flush.
      if (d.object) destroy(d.object.get());
      if (d.component) destroy(d.component.get());
    }
  }
  std::vector<Ref<Component>> components;
  components.swap(componentDestroyQueue_);
  for (auto& ref : components) {
    if (Component* c = ref.get()) destroyComponentNow(*c);
  }
  std::vector<Ref<GameObject>> objects;
  // Swapped after the components are done, so an object that a component's onDestroy asks to
  // destroy still goes now. Requests made by the callbacks below wait for the next flush.
  objects.swap(destroyQueue_);
  for (auto& ref : objects) {
    if (GameObject* o = ref.get()) destroyNow(*o);
  }
  // Shrinks the table when more than half of it is empty: of 100 slots, 49 live objects trigger it
  // and 50 do not. The order is kept, but the indices must be renumbered because tearDown() relies
  // on them.
  if (liveObjects_ * 2 < objects_.size() && objects_.size() > 64) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->tableIndex_ = i;
  }
}

void Runtime::destroyNow(GameObject& object) { tearDown(object, true); }

// Goes through the tree in stages: onDisable for all, onDestroy for all, then marking as dead, and
// freeing last. No object of the tree is freed by these stages while callbacks for the others are
// still to run.
void Runtime::tearDown(GameObject& root, bool runCallbacks) {
  std::vector<Ref<GameObject>> tree;
  collectTree(root, tree);
  if (runCallbacks) {
    for (auto& ref : tree) {
      if (!ref) continue;
      for (const auto& c : ref->components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) disableBehaviour(*b);
      }
    }
    for (auto& ref : tree) {
      if (!ref) continue;
      for (const auto& c : ref->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // A behaviour that was never awoken gets no onDestroy, for instance one on an object that
        // was never active.
        if (b && b->awoken_ && !b->destroyed()) guarded(*b, "onDestroy", [b] { b->onDestroy(); });
      }
    }
  }
  // Callbacks may have destroyed part of the tree already; collect again.
  std::vector<GameObject*> objects;
  for (auto& ref : tree) {
    if (GameObject* o = ref.get()) objects.push_back(o);
  }
  for (GameObject* o : objects) {
    for (const auto& c : o->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        // Needed although disableBehaviour() does it too: without callbacks that step was skipped,
        // and an onDestroy may have enabled the behaviour again.
        unschedule(*b);
        scheduler_.stopAll(*b);
        scheduler_.cancelInvokes(*b, {});
      }
      // Ends the Refs to this component before any memory is released, so they read as empty
      // instead of dangling.
      c->lifeline_->alive = false;
      componentIndex_.remove(*c);
    }
    o->lifeline_->alive = false;
    // Takes the object out of its tag list, which holds raw pointers.
    retag(*o, o->tag_, kUntagged);
  }
  // The root is compared by address first, since a callback may already have freed it. Its
  // children need no detaching, as they go along with it.
  if (!objects.empty() && objects.front() == &root && root.transform().parent()) {
    root.transform().parent()->removeChild(&root.transform());
    root.transform().parent_ = nullptr;
  }
  for (GameObject* o : objects) {
    size_t index = o->tableIndex_;
    if (index < objects_.size() && objects_[index].get() == o) {
      objects_[index].reset();
      --liveObjects_;
    }
  }
}

// Removes a hierarchy without onDisable or onDestroy, while routines, Refs and index entries are
// still cleaned up.
void Runtime::discard(GameObject& root) { tearDown(root, false); }

void Runtime::destroyComponentNow(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    disableBehaviour(*b);
    if (b->awoken_ && !b->destroyed()) guarded(*b, "onDestroy", [b] { b->onDestroy(); });
    unschedule(*b);
    scheduler_.stopAll(*b);
    scheduler_.cancelInvokes(*b, {});
  }
  component.lifeline_->alive = false;
  componentIndex_.remove(component);
  ++component.gameObject().componentsVersion_;
  auto& list = component.gameObject().components_;
  // Frees the component, so this has to stay the last step; the reference is invalid afterwards.
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Runtime::dontDestroyOnLoad(GameObject& object) {
  // A child cannot stay behind in another scene than its root, so the request moves the whole tree
  // from the root down.
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) log_.warning("dontDestroyOnLoad only works for root objects; moving its root");
  setScene(root, persistent_);
}

}  // namespace bv
