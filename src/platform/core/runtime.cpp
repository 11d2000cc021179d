/*
 * Runs the frame loop and the bookkeeping around it: tick() moves the clocks, then hands control
 * to behaviour callbacks and subsystem hooks in a fixed sequence. Behaviours enter the update
 * lists after their start, or directly on being enabled again, and keep their slot number in each
 * list so that they can leave without a search. Callbacks may enable, disable or destroy things in
 * mid-loop, so the loops work on fixed counts, swapped queues or copied vectors. Name and path
 * look-ups walk objects_, which is in creation order and may hold nulls, while pause and quit find
 * their receivers through the component index.
 */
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
    // The scene sits behind a unique_ptr, so this raw pointer stays valid when scenes_ grows and
    // reallocates.
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    return raw;
  };
  templates_ = makeScene("Templates", Scene::Kind::Templates);
  persistent_ = makeScene("DontDestroyOnLoad", Scene::Kind::Persistent);
  activeScene_ = makeScene("Untitled", Scene::Kind::Regular);
}

Runtime::~Runtime() {
  // Objects first, with their callbacks, while the services they talk to still exist.
  for (auto& object : objects_) {
    // tearDown takes a whole tree, so starting at the roots covers the children too; slots emptied
    // along the way are null by the time they are reached.
    if (object && !object->destroyed() && !object->transform().parent()) tearDown(*object, true);
  }
  objects_.clear();
  subsystems_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  serviceCache_.clear();
  services_.clear();
}

void Runtime::reportException(Component& component, const char* what, const char* message) {
  // A destroyed component is not asked for its object, which may be gone as well.
  std::string where = component.destroyed() ? std::string("(destroyed)") : component.gameObject().path();
  log_.error("Exception in " + component.typeInfo().name + " " + what + " on '" + where +
             "': " + message);
}

// The typed instantiate() uses this position to pick the matching component out of the copy's
// list.
size_t Runtime::indexOf(const Component& component) {
  const auto& list = component.gameObject().components();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &component) return i;
  }
  return 0;
}

// Components that are not Behaviours have no enabled flag to consult and count as active. The
// object's own activity is not looked at here; callers test it separately.
bool Runtime::isActiveComponent(const Component* component) {
  auto* b = dynamic_cast<const Behaviour*>(component);
  return !b || b->enabled();
}

void Runtime::installService(std::type_index type, std::shared_ptr<void> object,
                             Subsystem* subsystem) {
  services_[type] = ServiceSlot{object};
  // The cache holds raw pointers by type, so a service that replaces another must not be hidden by
  // the old entry.
  serviceCache_.clear();
  serviceOrder_.push_back(std::move(object));
  if (subsystem) {
    // upper_bound puts a newcomer after those of equal order: with orders 10, 20, 20 a new 10
    // lands at index 1. Ties therefore run in the order they were installed.
    auto at = std::upper_bound(subsystems_.begin(), subsystems_.end(), subsystem,
                               [](Subsystem* a, Subsystem* b) { return a->order() < b->order(); });
    subsystems_.insert(at, subsystem);
  }
}

// Returned by value on purpose of the loops: a hook may create a service, which inserts into
// subsystems_, and the loop over the copy is not disturbed. The new subsystem joins at the next
// pass.
std::vector<Subsystem*> Runtime::sortedSubsystems() const { return subsystems_; }

// ---------------------------------------------------------------- the frame

double Runtime::frameInterval() const {
  int fps = time_.targetFrameRate_ > 0 ? time_.targetFrameRate_ : 60;
  return 1.0 / fps;
}

void Runtime::advance(double seconds) {
  double step = frameInterval();
  // A part frame counts as a whole one: at 60 frames a second, 0.11 s is 6.6 steps and runs 7
  // frames. The small subtraction keeps 0.1 s at 6 should the division come out a hair above it.
  // Zero or negative seconds run none.
  int frames = static_cast<int>(std::ceil(seconds / step - 1e-9));
  for (int i = 0; i < frames; ++i) tick(step);
}

void Runtime::advanceFrames(int frames) {
  // The interval is read again for each frame, so a callback that changes the target rate affects
  // the next one; advance() keeps the step it began with.
  for (int i = 0; i < frames; ++i) tick(frameInterval());
}

void Runtime::tick(double realDelta) {
  FrameLap frame(profile_);
  // Written as a negation so that NaN, which fails every comparison, becomes 0 together with
  // negative values.
  if (!(realDelta >= 0.0)) realDelta = 0.0;
  ++time_.frameCount_;
  time_.unscaledDelta_ = realDelta;
  time_.unscaledTime_ += realDelta;
  // The clamp comes before the scale, and the unscaled clock is not clamped. With a maximum of 0.1
  // and a scale of 2, a real delta of 0.5 gives a scaled delta of 0.2.
  time_.delta_ = std::min(realDelta, time_.maximumDelta_) * time_.timeScale_;
  time_.time_ += time_.delta_;

  runFixedSteps(frame);
  runHooks(frame, FramePhase::Input, [](Subsystem& s) { s.input(); });
  // Runs before the update list, so a behaviour gets its first update in the frame of its start,
  // but its first fixedUpdate in a later frame, as the fixed steps are already over.
  runStarts();
  frame.lap(FramePhase::Start);
  runList(updates_, &Behaviour::updateSlot_, "update", [](Behaviour& b) { b.update(); });
  frame.lap(FramePhase::Update);
  scheduler_.runDue(time_.time_, time_.unscaledTime_);
  frame.lap(FramePhase::Routines);
  const float delta = time_.deltaTime();
  runHooks(frame, FramePhase::Animate, [delta](Subsystem& s) { s.animate(delta); });
  runList(lateUpdates_, &Behaviour::lateUpdateSlot_, "lateUpdate",
          [](Behaviour& b) { b.lateUpdate(); });
  frame.lap(FramePhase::LateUpdate);
  // Audio receives the real frame length, neither clamped nor scaled, so its step does not shrink
  // to 0 when timeScale_ is 0.
  const auto realDeltaSeconds = static_cast<float>(realDelta);
  runHooks(frame, FramePhase::Audio, [realDeltaSeconds](Subsystem& s) { s.audio(realDeltaSeconds); });
  flushDestroyed();
  frame.lap(FramePhase::Destruction);
  processPendingLoad();
  frame.lap(FramePhase::SceneLoad);
  runHooks(frame, FramePhase::EndOfFrame, [](Subsystem& s) { s.endOfFrame(); });
  frame.finish();
}

void Runtime::runFixedSteps(FrameLap& frame) {
  // What is left over carries into the next frame: with a step of 0.02, a delta of 0.05 runs two
  // steps and keeps 0.01.
  time_.fixedAccumulator_ += time_.delta_;
  int steps = 0;
  // A small tolerance keeps 0.02 steps from slipping a frame through rounding.
  while (time_.fixedAccumulator_ + 1e-9 >= time_.fixedDelta_) {
    // After the allowed number of steps the remaining debt is dropped, so one slow frame cannot
    // make the following ones slower still. fixedTime_ then stays behind for good by the time
    // dropped.
    if (++steps > Time::kMaxFixedStepsPerFrame) {
      time_.fixedAccumulator_ = 0.0;
      break;
    }
    time_.fixedAccumulator_ -= time_.fixedDelta_;
    time_.fixedTime_ += time_.fixedDelta_;
    time_.inFixedStep_ = true;
    runList(fixedUpdates_, &Behaviour::fixedUpdateSlot_, "fixedUpdate",
            [](Behaviour& b) { b.fixedUpdate(); });
    frame.lap(FramePhase::FixedUpdate);
    const auto step = static_cast<float>(time_.fixedDelta_);
    runHooks(frame, FramePhase::FixedStep, [step](Subsystem& s) { s.fixedStep(step); });
    time_.inFixedStep_ = false;
  }
}

// Each subsystem's hook, timed one by one when the profile is on.
template <class F>
void Runtime::runHooks(FrameLap& frame, FramePhase phase, F&& hook) {
  if (!frame.on()) {
    for (Subsystem* s : sortedSubsystems()) hook(*s);
    return;
  }
  auto from = FrameProfile::Clock::now();
  for (Subsystem* s : sortedSubsystems()) {
    hook(*s);
    auto now = FrameProfile::Clock::now();
    profile_.addHook(s, typeid(*s), phase, FrameProfile::secondsBetween(from, now));
    // One clock reading ends this hook's span and begins the next.
    from = now;
  }
  frame.lap(phase);
}

template <class F>
void Runtime::callBehaviour(Behaviour& behaviour, const char* what, F&& call) {
  if (!profile_.perComponent()) {
    guarded(behaviour, what, call);
    return;
  }
  const TypeInfo& type = behaviour.typeInfo();  // read first: the callback may destroy it
  auto from = FrameProfile::Clock::now();
  // guarded() swallows a std::exception, so the time is recorded for a callback that threw one
  // too.
  guarded(behaviour, what, call);
  profile_.addCallback(&type, type.name, what,
                       FrameProfile::secondsBetween(from, FrameProfile::Clock::now()));
}

template <class F>
void Runtime::runList(UpdateList& list, int Behaviour::*slot, const char* what, F&& call) {
  size_t count = list.items.size();  // additions during the loop join the next frame
  // Loops by index because a callback may append to items and reallocate it. A behaviour that
  // leaves and returns in mid-loop gets a new slot beyond count, so it does not run twice.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    callBehaviour(*b, what, [&] { call(*b); });
  }
  if (list.holes) compact(list, slot);
}

void Runtime::addTo(UpdateList& list, Behaviour& b, int& slot) {
  // A slot of 0 or more means already listed, which makes scheduling twice harmless.
  if (slot >= 0) return;
  slot = static_cast<int>(list.items.size());
  list.items.push_back(&b);
}

void Runtime::removeFrom(UpdateList& list, int& slot) {
  if (slot < 0) return;
  // Erasing here would shift the later entries under a running loop and make it skip one, so the
  // place is only blanked.
  list.items[static_cast<size_t>(slot)] = nullptr;
  list.holes = true;
  slot = -1;
}

// Closes the holes and keeps the order: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
// It must not run inside a loop over the same list, which is why runList calls it at the end.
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
  // The swap leaves an empty queue, so behaviours enabled by a start callback wait for the next
  // frame.
  queue.swap(startQueue_);
  for (Ref<Behaviour>& ref : queue) {
    Behaviour* b = ref.get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour that was switched off meanwhile can queue again
    // when it is enabled.
    b->startQueued_ = false;
    if (!b->callbacksOn_ || b->started_) continue;
    // Set before the call: a start that throws is not repeated, and one that disables and enables
    // its own behaviour goes to the lists instead of the queue.
    b->started_ = true;
    callBehaviour(*b, "start", [b] { b->start(); });
    if (!b->destroyed() && b->callbacksOn_) schedule(*b);
  }
}

// ---------------------------------------------------------------- look-ups

bool Runtime::inScenes(const GameObject* object) const {
  // live_ stays false while a hierarchy is being built, which hides half-made objects from the
  // look-ups. Objects of the persistent scene do count.
  return object && object->live_ && !object->destroyed() && object->scene_ != templates_;
}

std::vector<GameObject*> Runtime::objectsInScenes() const {
  std::vector<GameObject*> result;
  result.reserve(liveObjects_);
  for (const auto& o : objects_) {
    if (inScenes(o.get())) result.push_back(o.get());
  }
  return result;
}

std::vector<GameObject*> Runtime::rootObjects(const Scene& scene) const {
  std::vector<GameObject*> result;
  for (const auto& o : objects_) {
    // There is no live_ test here, so roots still being built are listed and the template scene
    // can be asked as well.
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
    // The head of a path must be a root, unlike a bare name. For "A/B" a root A without a B does
    // not end the search; a later root named A gets its turn.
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
  std::vector<GameObject*> found = taggedInSceneOrder(tag, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Runtime::findGameObjectsWithTag(std::string_view tag) const {
  return taggedInSceneOrder(tag, false);
}

// ---------------------------------------------------------------- application

// The behaviours of the loaded scenes that override the callback, active and enabled, in
// scene order, found in the component index rather than by a walk of every object.
template <class F>
void Runtime::tellBehaviours(std::uint32_t callback, const char* name, F&& call) {
  std::vector<Component*> found;
  componentIndex_.forEachWithCallbacks(callback, [&](Component& c) {
    if (inScenes(&c.gameObject()) && !c.destroyed()) found.push_back(&c);
  });
  std::sort(found.begin(), found.end(),
            [](const Component* a, const Component* b) { return ComponentIndex::before(*a, *b); });
  std::vector<Ref<Behaviour>> behaviours;
  behaviours.reserve(found.size());
  // The bit is set only for behaviour types, so the cast is safe.
  for (Component* c : found) behaviours.emplace_back(static_cast<Behaviour*>(c));
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* b = ref.get();
    // Checked at the moment of the call, since an earlier callback in this loop may have switched
    // this one off.
    if (b && b->isActiveAndEnabled()) guarded(*b, name, [&] { call(*b); });
  }
}

void Runtime::setApplicationPaused(bool paused) {
  paused_ = paused;
  tellBehaviours(kCallsApplicationPause, "onApplicationPause", [paused](Behaviour& b) { b.onApplicationPause(paused); });
  for (Subsystem* s : sortedSubsystems()) s->applicationPause(paused);
}

void Runtime::quit() {
  if (quitRequested_) return;
  // Set first, so a quit() from inside one of the callbacks returns at once. tick() does not look
  // at the flag; stopping the loop is up to whoever calls it.
  quitRequested_ = true;
  tellBehaviours(kCallsApplicationQuit, "onApplicationQuit", [](Behaviour& b) { b.onApplicationQuit(); });
  for (Subsystem* s : sortedSubsystems()) s->applicationQuit();
}

}  // namespace bv
