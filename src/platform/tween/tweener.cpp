/*
 * Keeps the running tweens in one list: start() stamps a tween with an id and a start time and
 * appends it, and animate() turns elapsed time into an eased fraction that apply() writes to the
 * transform or hands to the callback. Callbacks run in the middle of that walk and may start or
 * cancel tweens, so while stepping_ is set cancelling only clears alive, and dead entries are
 * swept after the loop. Ids only grow and removal keeps the order, which lets find() use a binary
 * search.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <exception>

#include "platform/core/runtime.h"

namespace bv::tween {

namespace {
// Frame times are sums of binary fractions; a frame that lands on the end time may miss it
// by rounding, which must not cost a whole frame.
constexpr double kSlack = 1e-6;
}  // namespace

Tweener::Tweener(Runtime& runtime) : runtime_(runtime) {}

double Tweener::now(bool realTime) const {
  return realTime ? runtime_.time().realSeconds() : runtime_.time().gameSeconds();
}

TweenHandle Tweener::start(Tween tween) {
  tween.id = nextId_++;
  tween.startTime = now(tween.options.useRealTime);
  // Negative lengths become 0, and so does NaN, because std::max keeps its first argument when the
  // comparison is false.
  tween.duration = std::max(0.0, static_cast<double>(tween.duration));
  tween.options.delay = std::max(0.0f, tween.options.delay);
  // With a delay the start value is left to animate(), so changes made to the transform during the
  // wait are picked up.
  if (tween.options.delay <= 0.0f) capture(tween);
  tweens_.push_back(std::move(tween));
  return {tweens_.back().id};
}

TweenHandle Tweener::startTransform(Kind kind, Transform& transform, Vector3 to, float duration,
                                    Ease ease, TweenOptions options) {
  Tween t;
  t.kind = kind;
  t.transform = &transform;
  t.to = to;
  t.duration = duration;
  t.ease = ease;
  t.options = std::move(options);
  return start(std::move(t));
}

TweenHandle Tweener::moveTo(Transform& transform, Vector3 position, float duration, Ease ease,
                            TweenOptions options) {
  return startTransform(Kind::Move, transform, position, duration, ease, std::move(options));
}

TweenHandle Tweener::moveLocal(Transform& transform, Vector3 localPosition, float duration,
                               Ease ease, TweenOptions options) {
  return startTransform(Kind::MoveLocal, transform, localPosition, duration, ease,
                        std::move(options));
}

TweenHandle Tweener::scaleTo(Transform& transform, Vector3 localScale, float duration, Ease ease,
                             TweenOptions options) {
  return startTransform(Kind::Scale, transform, localScale, duration, ease, std::move(options));
}

TweenHandle Tweener::value(GameObject& owner, float from, float to, float duration,
                           std::function<void(float)> onUpdate, Ease ease, TweenOptions options) {
  Tween t;
  t.kind = Kind::Value;
  t.owner = &owner;
  t.fromValue = from;
  t.toValue = to;
  t.onUpdate = std::move(onUpdate);
  t.duration = duration;
  t.ease = ease;
  t.options = std::move(options);
  return start(std::move(t));
}

void Tweener::capture(Tween& tween) {
  tween.started = true;
  Transform* transform = tween.transform.get();
  if (!transform) return;
  switch (tween.kind) {
    case Kind::Move:
      tween.from = transform->position();
      break;
    case Kind::MoveLocal:
      tween.from = transform->localPosition();
      break;
    case Kind::Scale:
      tween.from = transform->localScale();
      break;
    case Kind::Value:
      break;
  }
}

// A tween fills only one of the two references, so its kind decides which one to test.
bool Tweener::targetGone(const Tween& tween) const {
  return tween.kind == Kind::Value ? !tween.owner : !tween.transform;
}

// The caller must have ruled out targetGone() first, since the transform is dereferenced
// unchecked. Once onUpdate has run, tween may refer to storage that a growing tweens_ has given
// up, so nothing may touch it from there on.
void Tweener::apply(Tween& tween, float fraction) {
  if (tween.kind == Kind::Value) {
    if (!tween.onUpdate) return;
    float v = fraction >= 1.0f ? tween.toValue
                               : mathf::lerpUnclamped(tween.fromValue, tween.toValue, fraction);
    auto onUpdate = tween.onUpdate;  // the callback may start tweens and move tweens_
    guardedCall("update", [&] { onUpdate(v); });
    return;
  }
  Transform& transform = *tween.transform;
  Vector3 v = fraction >= 1.0f ? tween.to : Vector3::lerpUnclamped(tween.from, tween.to, fraction);
  switch (tween.kind) {
    case Kind::Move:
      transform.setPosition(v);
      break;
    case Kind::MoveLocal:
      transform.setLocalPosition(v);
      break;
    case Kind::Scale:
      transform.setLocalScale(v);
      break;
    case Kind::Value:
      break;
  }
}

void Tweener::complete(Tween& tween) {
  // Everything the completion needs leaves the list first: callbacks may start tweens.
  TweenOptions options = std::move(tween.options);
  // Cleared before the callbacks run, so inside them the handle already counts as ended and
  // cancel() on it returns false.
  tween.alive = false;
  if (options.onComplete) guardedCall("completion", [&] { options.onComplete(); });
  if (!options.completeOperation.empty()) {
    if (GameObject* target = options.completeTarget.get()) {
      target->sendMessage(options.completeOperation, options.completeArgument);
    }
  }
}

template <class F>
void Tweener::guardedCall(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    runtime_.log().error(std::string("Tween ") + what + " failed: " + e.what());
  }
}

void Tweener::animate(float) {
  stepping_ = true;
  // The count is fixed up front so that tweens appended by callbacks wait for the next step.
  // Entries are reached by index because an append can move the vector's storage.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!tweens_[i].alive) continue;
    if (targetGone(tweens_[i])) {
      tweens_[i].alive = false;
      continue;
    }
    // Started at 10 with delay 0.5 and duration 2, a tween has elapsed 1 at time 11.5 and
    // evaluates its curve at 0.5; at 12.5 it is done. A zero duration is done as soon as the delay
    // is over, so it never reaches the division.
    double elapsed =
        now(tweens_[i].options.useRealTime) - tweens_[i].startTime - tweens_[i].options.delay;
    if (elapsed + kSlack < 0.0) continue;  // still waiting out its delay
    if (!tweens_[i].started) capture(tweens_[i]);
    bool done = elapsed + kSlack >= tweens_[i].duration;
    float fraction =
        done ? 1.0f : evaluate(tweens_[i].ease, static_cast<float>(elapsed / tweens_[i].duration));
    apply(tweens_[i], fraction);
    // Tests alive again because onUpdate may have cancelled this very tween, which must then not
    // complete.
    if (done && tweens_[i].alive) complete(tweens_[i]);
  }
  stepping_ = false;
  std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
}

// Id 0 is never handed out, so an empty handle finds nothing. A dead tween still awaiting the
// sweep counts as not found.
Tweener::Tween* Tweener::find(std::uint64_t id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const Tween& t, std::uint64_t v) { return t.id < v; });
  return it != tweens_.end() && it->id == id && it->alive ? &*it : nullptr;
}

const Tweener::Tween* Tweener::find(std::uint64_t id) const {
  return const_cast<Tweener*>(this)->find(id);
}

bool Tweener::cancel(TweenHandle handle) {
  Tween* t = find(handle.id);
  if (!t) return false;
  t->alive = false;
  // Erasing during a step would shift the entries under animate()'s index; its own sweep removes
  // this one.
  if (!stepping_) std::erase_if(tweens_, [](const Tween& x) { return !x.alive; });
  return true;
}

int Tweener::cancel(const Transform& transform) {
  int cancelled = 0;
  for (Tween& t : tweens_) {
    if (t.alive && t.transform.get() == &transform) {
      t.alive = false;
      ++cancelled;
    }
  }
  if (!stepping_) std::erase_if(tweens_, [](const Tween& x) { return !x.alive; });
  return cancelled;
}

int Tweener::cancel(const GameObject& owner) {
  int cancelled = 0;
  for (Tween& t : tweens_) {
    // Value tweens match through their owner, the others through the object their transform
    // belongs to.
    bool owned = t.owner.get() == &owner || (t.transform && &t.transform->gameObject() == &owner);
    if (t.alive && owned) {
      t.alive = false;
      ++cancelled;
    }
  }
  if (!stepping_) std::erase_if(tweens_, [](const Tween& x) { return !x.alive; });
  return cancelled;
}

bool Tweener::isTweening(TweenHandle handle) const {
  const Tween* t = find(handle.id);
  // A tween whose target was destroyed stays listed until the next step, so it is filtered out
  // here.
  return t && !targetGone(*t);
}

bool Tweener::isTweening(const Transform& transform) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.alive && t.transform.get() == &transform; });
}

int Tweener::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [this](const Tween& t) {
    return t.alive && !targetGone(t);
  }));
}

}  // namespace bv::tween
