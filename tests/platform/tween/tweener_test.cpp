/*
 * Starts tweens on a real Runtime, moves it forward by frames or seconds, and checks positions,
 * completions, handles and the log. The fixture gives each test a fresh runtime and the tween
 * service taken from it. Frame rates are set explicitly where a test counts frames, so expected
 * values follow from the frame length.
 */
#include "platform/tween/tweener.h"

#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::tween {
namespace {

// Receives a completion by name: reflect publishes Done under the string that a tween's
// completeOperation carries. The counter reveals a repeated call and the argument shows what was
// passed.
class Listener : public Behaviour {
  BV_COMPONENT(Listener, Behaviour)
 public:
  int done = 0;
  int lastArgument = 0;
  void Done(int argument) {
    ++done;
    lastArgument = argument;
  }
  static void reflect(TypeBuilder<Listener>& t) { t.method("Done", &Listener::Done); }
};

class TweenerTest : public ::testing::Test {
 protected:
  void SetUp() override { registerType<Listener>(); }
  Runtime runtime;
  // Has to stay declared below runtime, because members are initialised in declaration order and
  // this one reads it.
  Tweener& tweener = runtime.service<Tweener>();
  Transform& makeObject(const std::string& name = "Bullet") {
    return runtime.createObject(name).transform();
  }
  // Frames until `done` turns true, at most `limit`.
  int framesUntil(const bool& done, int limit = 10000) {
    // The flag is taken by reference, so a callback that sets it during a frame ends the loop. A
    // tween that never completes returns the limit and fails the caller's count instead of
    // hanging.
    int frames = 0;
    while (!done && frames < limit) {
      runtime.advanceFrames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(TweenerTest, CompletesInTheFrameThatReachesItsDurationNotBefore) {
  struct Case {
    int fps;
    float duration;
    float delay;
    int frames;
  };
  // The frame count is the delay plus duration times fps, rounded up, with a minimum of one. So
  // 0.75 s at 60 fps takes 45 frames, 0.15 s at 50 fps is 7.5 and takes 8, and a zero duration
  // takes 1. The 420-frame case would show an extra frame if rounding errors built up.
  const Case cases[] = {{60, 0.5f, 0.0f, 30},  {60, 7.0f, 0.0f, 420}, {30, 0.1f, 0.0f, 3},
                        {60, 0.5f, 0.25f, 45}, {60, 0.0f, 0.0f, 1},   {50, 0.15f, 0.0f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.duration) + " s");
    runtime.time().setTargetFrameRate(c.fps);
    Transform& t = makeObject();
    bool done = false;
    float completedAt = -1.0f;
    // The runtime is shared by all cases, so its clock is not back at zero here.
    double startedAt = runtime.time().gameSeconds();
    TweenOptions options;
    options.delay = c.delay;
    options.onComplete = [&] {
      done = true;
      completedAt = runtime.time().time();
      EXPECT_EQ(Vector3(0, 0, 10), t.position());  // the final value is set first
    };
    tweener.moveTo(t, {0, 0, 10}, c.duration, Ease::Linear, options);
    int frames = framesUntil(done);
    EXPECT_EQ(c.frames, frames);
    // The small allowance covers rounding, as completedAt is a float and the start time a double.
    EXPECT_GE(completedAt + 1e-4, startedAt + c.delay + c.duration);
  }
}

TEST_F(TweenerTest, MovesAlongTheEasedPathAndChainsFromTheCompletion) {
  runtime.time().setTargetFrameRate(50);
  Transform& crosshair = makeObject("Crosshair");
  bool back = false;
  // At 50 fps a frame is 0.02 s, so each 0.16 s leg lasts 8 frames. The second leg is started from
  // inside the first one's completion.
  tweener.scaleTo(crosshair, Vector3::one() * 1.5f, 0.16f, Ease::Linear, {.onComplete = [&] {
                    tweener.scaleTo(crosshair, Vector3::one(), 0.16f, Ease::Linear,
                                    {.onComplete = [&] { back = true; }});
                  }});
  runtime.advanceFrames(4);  // 0.08 s: halfway up
  EXPECT_EQ(Vector3::one() * 1.25f, crosshair.localScale());
  runtime.advanceFrames(4);
  // Still exactly at the peak: the chained tween does not move in the frame that starts it.
  EXPECT_EQ(Vector3::one() * 1.5f, crosshair.localScale());
  EXPECT_EQ(8, framesUntil(back));
  EXPECT_EQ(Vector3::one(), crosshair.localScale());

  Transform& gun = makeObject("Gun");
  tweener.moveTo(gun, {0, 0, 4}, 0.4f, Ease::InQuad);
  runtime.advanceFrames(10);  // t = 0.5
  // InQuad at 0.5 is 0.25, and a quarter of the way to 4 is 1.
  EXPECT_EQ(Vector3(0, 0, 1), gun.position());
}

TEST_F(TweenerTest, LocalMoveKeepsToTheParentAndDelayTakesTheStartLate) {
  Transform& parent = makeObject("Rig");
  parent.setPosition({100, 0, 0});
  Transform& child = runtime.createObject("Model", &parent).transform();
  child.setLocalPosition({1, 0, 0});
  tweener.moveLocal(child, {3, 0, 0}, 1.0f, Ease::Linear, {.delay = 1.0f});
  runtime.advance(0.5);
  EXPECT_EQ(Vector3(1, 0, 0), child.localPosition());
  child.setLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
  runtime.advance(1.0);
  // After 1.5 s the tween is 0.5 s past its delay, halfway from 2 to 3. Had it kept the position
  // from the moveLocal call, x would be 2.
  EXPECT_EQ(Vector3(2.5f, 0, 0), child.localPosition());
  EXPECT_EQ(Vector3(102.5f, 0, 0), child.position());
}

TEST_F(TweenerTest, CompletionOperationIsSentByNameToItsTarget) {
  auto& receiver = runtime.createObject("LevelManager");
  auto* listener = receiver.addComponent<Listener>();
  Transform& t = makeObject();
  TweenOptions options;
  options.completeTarget = &receiver;
  options.completeOperation = "Done";
  options.completeArgument = 7;
  tweener.moveTo(t, {1, 1, 1}, 0.2f, Ease::OutBounce, options);
  runtime.advance(0.25);
  EXPECT_EQ(1, listener->done);
  EXPECT_EQ(7, listener->lastArgument);
  // Runs well past the end to show that the operation is sent once, not on each later frame.
  runtime.advance(1.0);
  EXPECT_EQ(1, listener->done);
}

TEST_F(TweenerTest, DestroyedTargetOrCancelEndsSilently) {
  Transform& doomed = makeObject("Doomed");
  Transform& kept = makeObject("Kept");
  int completions = 0;
  // All three tweens share this counter, so a completion from whichever one would show.
  TweenOptions counting{.onComplete = [&] { ++completions; }};
  tweener.moveTo(doomed, {0, 0, 10}, 1.0f, Ease::Linear, counting);
  TweenHandle handle = tweener.moveTo(kept, {0, 0, 10}, 1.0f, Ease::Linear, counting);
  auto& owner = runtime.createObject("Owner");
  float last = 0.0f;
  // A value tween moves no transform, but it is tied to an owner and ends when that object is
  // destroyed.
  tweener.value(
      owner, 0.0f, 1.0f, 1.0f, [&](float v) { last = v; }, Ease::Linear, counting);
  EXPECT_EQ(3, tweener.activeCount());

  runtime.advance(0.5);
  runtime.destroy(&doomed.gameObject());
  runtime.destroy(&owner);
  EXPECT_TRUE(tweener.cancel(handle));
  // The first cancel already ended the tween, so the same handle has nothing left to stop.
  EXPECT_FALSE(tweener.cancel(handle));
  Vector3 stopped = kept.position();
  runtime.advance(2.0);

  EXPECT_EQ(0, completions);
  EXPECT_EQ(0, tweener.activeCount());
  EXPECT_FALSE(tweener.isTweening(handle));
  EXPECT_EQ(stopped, kept.position());
  // The last value stays short of the end, so destroying the owner does not jump the tween to its
  // final value.
  EXPECT_LT(last, 1.0f);
  EXPECT_EQ(0u, runtime.log().errorCount());
}

TEST_F(TweenerTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  Transform& slow = makeObject("Slow");
  Transform& menu = makeObject("Menu");
  tweener.moveTo(slow, {0, 0, 10}, 1.0f);
  tweener.moveTo(menu, {0, 0, 10}, 1.0f, Ease::Linear, {.useRealTime = true});
  runtime.advance(0.5);
  runtime.time().setTimeScale(0.0f);
  Vector3 frozen = slow.position();
  runtime.advance(3.0);
  EXPECT_EQ(frozen, slow.position());
  EXPECT_EQ(Vector3(0, 0, 10), menu.position());
  // A frozen tween is still active; it waits for game time to move again.
  EXPECT_TRUE(tweener.isTweening(slow));

  runtime.time().setTimeScale(1.0f);
  // Half of the 1 s tween ran before the freeze, so 0.5 s remain, and the extra 0.02 s is margin.
  runtime.advance(0.52);
  EXPECT_EQ(Vector3(0, 0, 10), slow.position());
  EXPECT_FALSE(tweener.isTweening(slow));
}

TEST_F(TweenerTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  Transform& a = makeObject("A");
  Transform& b = makeObject("B");
  bool second = false;
  // Both tweens end after the same 0.1 s, so the exception must not keep the other completion from
  // running.
  tweener.moveTo(a, {1, 0, 0}, 0.1f, Ease::Linear,
                 {.onComplete = [] { throw MissingReference("the reference is not set"); }});
  tweener.moveTo(b, {1, 0, 0}, 0.1f, Ease::Linear, {.onComplete = [&] { second = true; }});
  runtime.advance(0.2);
  EXPECT_TRUE(second);
  EXPECT_TRUE(runtime.log().contains("Tween completion failed: the reference is not set"));
}

}  // namespace
}  // namespace bv::tween
