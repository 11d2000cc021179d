#include "platform/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/field_codec.h"

namespace bv {

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), assets_(*this, options_.dataRoot), scheduler_(*this) {
  log_.setConsole(options_.console);
  auto makeScene = [this](std::string name, Scene::Kind kind) {
    auto scene = std::make_unique<Scene>();
    scene->handle = nextSceneHandle_++;
    scene->name = std::move(name);
    scene->kind = kind;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    return raw;
  };
  templates_ = makeScene("Templates", Scene::Kind::Templates);
  persistent_ = makeScene("DontDestroyOnLoad", Scene::Kind::Persistent);
  activeScene_ = makeScene("Untitled", Scene::Kind::Regular);
}

Runtime::~Runtime() {
  tearingDown_ = true;
  // Objects first, with their callbacks, while the services they talk to still exist.
  for (auto& object : objects_) {
    if (object && !object->destroyed() && !object->transform().parent()) tearDown(*object, true);
  }
  objects_.clear();
  subsystems_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  services_.clear();
}

void Runtime::reportException(Component& component, const char* what, const char* message) {
  std::string where = component.destroyed() ? std::string("(destroyed)") : component.gameObject().path();
  log_.error("Exception in " + component.typeInfo().name + " " + what + " on '" + where +
             "': " + message);
}

size_t Runtime::indexOf(const Component& component) {
  const auto& list = component.gameObject().components();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &component) return i;
  }
  return 0;
}

bool Runtime::isActiveComponent(const Component* component) {
  auto* b = dynamic_cast<const Behaviour*>(component);
  return !b || b->enabled();
}

void Runtime::installService(std::type_index type, std::shared_ptr<void> object,
                             Subsystem* subsystem) {
  services_[type] = ServiceSlot{object};
  serviceOrder_.push_back(std::move(object));
  if (subsystem) {
    auto at = std::upper_bound(subsystems_.begin(), subsystems_.end(), subsystem,
                               [](Subsystem* a, Subsystem* b) { return a->order() < b->order(); });
    subsystems_.insert(at, subsystem);
  }
}

std::vector<Subsystem*> Runtime::sortedSubsystems() const { return subsystems_; }

// ---------------------------------------------------------------- the frame

double Runtime::frameInterval() const {
  int fps = time_.targetFrameRate_ > 0 ? time_.targetFrameRate_ : 60;
  return 1.0 / fps;
}

void Runtime::advance(double seconds) {
  double step = frameInterval();
  int frames = static_cast<int>(std::ceil(seconds / step - 1e-9));
  for (int i = 0; i < frames; ++i) tick(step);
}

void Runtime::advanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) tick(frameInterval());
}

void Runtime::tick(double realDelta) {
  if (!(realDelta >= 0.0)) realDelta = 0.0;
  ++time_.frameCount_;
  time_.unscaledDelta_ = realDelta;
  time_.unscaledTime_ += realDelta;
  time_.delta_ = std::min(realDelta, time_.maximumDelta_) * time_.timeScale_;
  time_.time_ += time_.delta_;

  runFixedSteps();
  for (Subsystem* s : sortedSubsystems()) s->input();
  runStarts();
  runList(updates_, &Behaviour::updateSlot_, "update", [](Behaviour& b) { b.update(); });
  scheduler_.runDue(time_.time_, time_.unscaledTime_);
  for (Subsystem* s : sortedSubsystems()) s->animate(time_.deltaTime());
  runList(lateUpdates_, &Behaviour::lateUpdateSlot_, "lateUpdate",
          [](Behaviour& b) { b.lateUpdate(); });
  for (Subsystem* s : sortedSubsystems()) s->audio(static_cast<float>(realDelta));
  flushDestroyed();
  processPendingLoad();
  for (Subsystem* s : sortedSubsystems()) s->endOfFrame();
}

void Runtime::runFixedSteps() {
  time_.fixedAccumulator_ += time_.delta_;
  // A small tolerance keeps 0.02 steps from slipping a frame through rounding.
  while (time_.fixedAccumulator_ + 1e-9 >= time_.fixedDelta_) {
    time_.fixedAccumulator_ -= time_.fixedDelta_;
    time_.fixedTime_ += time_.fixedDelta_;
    time_.inFixedStep_ = true;
    runList(fixedUpdates_, &Behaviour::fixedUpdateSlot_, "fixedUpdate",
            [](Behaviour& b) { b.fixedUpdate(); });
    for (Subsystem* s : sortedSubsystems()) s->fixedStep(static_cast<float>(time_.fixedDelta_));
    time_.inFixedStep_ = false;
  }
}

template <class F>
void Runtime::runList(UpdateList& list, int Behaviour::*slot, const char* what, F&& call) {
  size_t count = list.items.size();  // additions during the loop join the next frame
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    guarded(*b, what, [&] { call(*b); });
  }
  if (list.holes) compact(list, slot);
}

void Runtime::addTo(UpdateList& list, Behaviour& b, int& slot) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.items.size());
  list.items.push_back(&b);
}

void Runtime::removeFrom(UpdateList& list, int& slot) {
  if (slot < 0) return;
  list.items[static_cast<size_t>(slot)] = nullptr;
  list.holes = true;
  slot = -1;
}

void Runtime::compact(UpdateList& list, int Behaviour::*slot) {
  size_t out = 0;
  for (size_t i = 0; i < list.items.size(); ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    b->*slot = static_cast<int>(out);
    list.items[out++] = b;
  }
  list.items.resize(out);
  list.holes = false;
}

void Runtime::schedule(Behaviour& b) {
  if (b.callbackMask_ & kCallsUpdate) addTo(updates_, b, b.updateSlot_);
  if (b.callbackMask_ & kCallsFixedUpdate) addTo(fixedUpdates_, b, b.fixedUpdateSlot_);
  if (b.callbackMask_ & kCallsLateUpdate) addTo(lateUpdates_, b, b.lateUpdateSlot_);
}

void Runtime::unschedule(Behaviour& b) {
  removeFrom(updates_, b.updateSlot_);
  removeFrom(fixedUpdates_, b.fixedUpdateSlot_);
  removeFrom(lateUpdates_, b.lateUpdateSlot_);
}

void Runtime::runStarts() {
  std::vector<Ref<Behaviour>> queue;
  queue.swap(startQueue_);
  for (Ref<Behaviour>& ref : queue) {
    Behaviour* b = ref.get();
    if (!b) continue;
    b->startQueued_ = false;
    if (!b->callbacksOn_ || b->started_) continue;
    b->started_ = true;
    guarded(*b, "start", [b] { b->start(); });
    if (!b->destroyed() && b->callbacksOn_) schedule(*b);
  }
}

// ---------------------------------------------------------------- lifecycle

void Runtime::awakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  b.awoken_ = true;
  guarded(b, "awake", [&b] { b.awake(); });
}

void Runtime::enableBehaviour(Behaviour& b) {
  if (b.callbacksOn_ || b.destroyed()) return;
  b.callbacksOn_ = true;
  guarded(b, "onEnable", [&b] { b.onEnable(); });
  if (b.destroyed() || !b.callbacksOn_) return;
  if (b.started_) {
    schedule(b);
  } else if (!b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
}

void Runtime::disableBehaviour(Behaviour& b) {
  if (!b.callbacksOn_) return;
  b.callbacksOn_ = false;
  unschedule(b);
  guarded(b, "onDisable", [&b] { b.onDisable(); });
}

void Runtime::componentAdded(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b || !component.gameObject().activeInHierarchy()) return;
  awakeBehaviour(*b);
  if (b->enabled_ && !b->destroyed() && component.gameObject().activeInHierarchy()) {
    enableBehaviour(*b);
  }
}

namespace {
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
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : o->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    }
    for (Ref<Behaviour>& bref : behaviours) {
      Behaviour* b = bref.get();
      if (!b || !o->activeInHierarchy()) continue;
      awakeBehaviour(*b);
      if (!b->destroyed() && b->enabled_ && o->activeInHierarchy()) enableBehaviour(*b);
    }
  }
}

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

void Runtime::registerObject(std::unique_ptr<GameObject> object) {
  object->tableIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  ++liveObjects_;
}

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
  object.live_ = true;
  return object;
}

void Runtime::goLive(GameObject& root) {
  std::vector<Ref<GameObject>> objects;
  collectTree(root, objects);
  for (auto& ref : objects) ref->live_ = true;
  if (root.activeInHierarchy()) activateTree(root);
}

void Runtime::setScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (Transform* child : object.transform().children()) setScene(child->gameObject(), scene);
}

void Runtime::copyHierarchyInto(const GameObject& original, GameObject*& copyRoot, Scene* scene) {
  CopyContext context;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<GameObject&(const GameObject&, Transform*)> clone =
      [&](const GameObject& source, Transform* parent) -> GameObject& {
    GameObject& copy = createDetached(source.name(), scene);
    copy.tag_ = source.tag_;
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
    context.objects[&source] = &copy;
    context.components[&source.transform()] = &t;
    for (const auto& component : source.components()) {
      if (component.get() == &source.transform() || component->destroyed()) continue;
      const TypeInfo& type = component->typeInfo();
      if (!type.createComponent) continue;
      std::unique_ptr<Component> made = type.createComponent();
      if (auto* b = dynamic_cast<Behaviour*>(made.get())) {
        b->enabled_ = static_cast<const Behaviour*>(component.get())->enabled_;
      }
      context.components[component.get()] = made.get();
      pairs.emplace_back(component.get(), made.get());
      copy.adoptComponent(std::move(made));
    }
    for (Transform* child : source.transform().children()) clone(child->gameObject(), &t);
    return copy;
  };
  copyRoot = &clone(original, nullptr);
  for (auto& [source, target] : pairs) {
    const TypeInfo& type = source->typeInfo();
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
  goLive(*copy);
  return *copy;
}

GameObject& Runtime::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
  GameObject* copy = nullptr;
  copyHierarchyInto(original, copy, scene);
  if (parent) copy->transform().setParent(parent, false);
  copy->transform().setPositionAndRotation(position, rotation);
  goLive(*copy);
  return *copy;
}

void Runtime::destroy(GameObject* object, float delay) {
  if (!object || object->destroyed() || object->scene_ == templates_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({time_.time_ + delay, Ref<GameObject>(object), {}});
    return;
  }
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::destroy(Component* component, float delay) {
  if (!component || component->destroyed()) return;
  if (dynamic_cast<Transform*>(component)) {
    log_.error("Destroying a Transform is not allowed; destroy its object instead");
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys_.push_back({time_.time_ + delay, {}, Ref<Component>(component)});
    return;
  }
  componentDestroyQueue_.emplace_back(component);
}

void Runtime::destroyImmediate(GameObject* object) {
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
  objects.swap(destroyQueue_);
  for (auto& ref : objects) {
    if (GameObject* o = ref.get()) destroyNow(*o);
  }
  if (liveObjects_ * 2 < objects_.size() && objects_.size() > 64) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->tableIndex_ = i;
  }
}

void Runtime::destroyNow(GameObject& object) { tearDown(object, true); }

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
        unschedule(*b);
        scheduler_.stopAll(*b);
        scheduler_.cancelInvokes(*b, {});
      }
      c->lifeline_->alive = false;
    }
    o->lifeline_->alive = false;
  }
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
  auto& list = component.gameObject().components_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Runtime::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) log_.warning("dontDestroyOnLoad only works for root objects; moving its root");
  setScene(root, persistent_);
}

// ---------------------------------------------------------------- look-ups

std::vector<GameObject*> Runtime::objectsInScenes() const {
  std::vector<GameObject*> result;
  result.reserve(liveObjects_);
  for (const auto& o : objects_) {
    if (o && o->live_ && !o->destroyed() && o->scene_ != templates_) result.push_back(o.get());
  }
  return result;
}

std::vector<GameObject*> Runtime::rootObjects(const Scene& scene) const {
  std::vector<GameObject*> result;
  for (const auto& o : objects_) {
    if (o && !o->destroyed() && o->scene_ == &scene && !o->transform().parent()) {
      result.push_back(o.get());
    }
  }
  return result;
}

GameObject* Runtime::findIn(std::string_view path, bool includeInactive) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->live_ || o->destroyed() || o->scene_ == templates_) continue;
    if (slash == std::string_view::npos) {
      if (o->name() == path && (includeInactive || o->activeInHierarchy())) return o.get();
      continue;
    }
    if (o->transform().parent() || o->name() != first) continue;
    Transform* t = o->transform().find(path.substr(slash + 1));
    if (t && (includeInactive || t->gameObject().activeInHierarchy())) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Runtime::find(std::string_view nameOrPath) const { return findIn(nameOrPath, false); }

GameObject* Runtime::findIncludingInactive(std::string_view nameOrPath) const {
  return findIn(nameOrPath, true);
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
  for (GameObject* o : objectsInScenes()) {
    if (o->activeInHierarchy() && o->compareTag(tag)) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Runtime::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> result;
  for (GameObject* o : objectsInScenes()) {
    if (o->activeInHierarchy() && o->compareTag(tag)) result.push_back(o);
  }
  return result;
}

// ---------------------------------------------------------------- application

void Runtime::setApplicationPaused(bool paused) {
  paused_ = paused;
  for (GameObject* o : objectsInScenes()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->isActiveAndEnabled()) guarded(*b, "onApplicationPause", [&] { b->onApplicationPause(paused); });
    }
  }
  for (Subsystem* s : sortedSubsystems()) s->applicationPause(paused);
}

void Runtime::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  for (GameObject* o : objectsInScenes()) {
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->isActiveAndEnabled()) guarded(*b, "onApplicationQuit", [b] { b->onApplicationQuit(); });
    }
  }
  for (Subsystem* s : sortedSubsystems()) s->applicationQuit();
}

}  // namespace bv
