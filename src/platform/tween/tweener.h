#pragma once
// Tweener: moves, locally moves and scales transforms (and drives plain values) over a
// duration with an easing curve, then reports completion. One per runtime:
// runtime.service<tween::Tweener>().
//
// Contract (main thread only):
// - Time is game time (stretched and frozen by the time scale) unless the options ask for
//   real time. A tween started at time T with delay d and duration D takes its start value
//   at T + d (at once when d is 0), is applied in the animate step of every frame, and
//   completes in the first animate step at or after T + d + D: the final value is set
//   exactly, then the completion callback runs, then the completion operation is sent by
//   name to its target object (when that object still exists).
// - Tweens on one frame are applied in the order they were started; tweens started while
//   the Tweener is stepping (from a completion, say) begin with the next step.
// - A tween whose transform (or owner object) has been destroyed ends silently: no final
//   value, no completion. cancel() ends a tween the same way.
// - Several tweens may drive the same transform; the one started last wins each frame.
// - An exception escaping a callback is logged as an error; the other tweens go on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/subsystem.h"
#include "platform/core/value.h"
#include "platform/tween/ease.h"

namespace bv {
class Runtime;
}

namespace bv::tween {

struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TweenHandle&) const = default;
};

struct TweenOptions {
  float delay = 0.0f;
  bool useRealTime = false;
  std::function<void()> onComplete;
  // An operation called by name (as a message, no receiver required) on completion.
  Ref<GameObject> completeTarget;
  std::string completeOperation;
  Value completeArgument;
};

class Tweener : public Subsystem {
 public:
  explicit Tweener(Runtime& runtime);
  // Tweens run first in the animate step (animation 200, effects 300 come after).
  int order() const override { return 100; }
  void animate(float deltaTime) override;

  TweenHandle moveTo(Transform& transform, Vector3 position, float duration,
                     Ease ease = Ease::Linear, TweenOptions options = {});
  TweenHandle moveLocal(Transform& transform, Vector3 localPosition, float duration,
                        Ease ease = Ease::Linear, TweenOptions options = {});
  TweenHandle scaleTo(Transform& transform, Vector3 localScale, float duration,
                      Ease ease = Ease::Linear, TweenOptions options = {});
  // Calls `onUpdate` with the eased value every step; ends with `owner`.
  TweenHandle value(GameObject& owner, float from, float to, float duration,
                    std::function<void(float)> onUpdate, Ease ease = Ease::Linear,
                    TweenOptions options = {});

  // Ends the tween without completion; false when it had already ended.
  bool cancel(TweenHandle handle);
  // Ends every tween of the transform (or owned by the object) without completion.
  int cancel(const Transform& transform);
  int cancel(const GameObject& owner);

  bool isTweening(TweenHandle handle) const;
  bool isTweening(const Transform& transform) const;
  int activeCount() const;

 private:
  enum class Kind { Move, MoveLocal, Scale, Value };
  struct Tween {
    std::uint64_t id = 0;
    Kind kind = Kind::Move;
    Ref<Transform> transform;
    Ref<GameObject> owner;
    Vector3 from, to;
    float fromValue = 0.0f, toValue = 0.0f;
    std::function<void(float)> onUpdate;
    double startTime = 0.0;
    double duration = 0.0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool alive = true;
    TweenOptions options;
  };

  TweenHandle start(Tween tween);
  TweenHandle startTransform(Kind kind, Transform& transform, Vector3 to, float duration,
                             Ease ease, TweenOptions options);
  double now(bool realTime) const;
  bool targetGone(const Tween& tween) const;
  void capture(Tween& tween);
  void apply(Tween& tween, float fraction);
  void complete(Tween& tween);
  template <class F>
  void guardedCall(const char* what, F&& call);
  Tween* find(std::uint64_t id);
  const Tween* find(std::uint64_t id) const;

  Runtime& runtime_;
  std::vector<Tween> tweens_;  // by id, ascending
  std::uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace bv::tween
