/*
 * Checks coroutines, delayed calls by name and messages against the runtime's clocks. Sequencer
 * supplies routines that wait on game time, real time, a condition or the next frame, and notes
 * its progress in steps and ticks, which the tests read after advancing the runtime. A routine
 * runs to its first wait inside startRoutine and goes on from there as frames pass. Further tests
 * cover what ends a routine or an invoke, how messages travel through a hierarchy, and how a float
 * turns into an int.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "recorder.h"

namespace bv::test {
namespace {

class Sequencer : public Behaviour {
  BV_COMPONENT(Sequencer, Behaviour)
 public:
  std::vector<std::string> steps;
  bool flag = false;
  int ticks = 0;
  // Counts the fixed steps that really ran, which shows the effect of the time scale and of the
  // cap per frame.
  int fixedSteps = 0;

  void fixedUpdate() override { ++fixedSteps; }

  // Waits on the game clock, so a time scale of 0.5 doubles its real duration and 0 holds it for
  // good.
  Routine GameWait() {
    steps.push_back("begin");
    co_await wait(1.0);
    steps.push_back("after 1 s game");
  }
  Routine RealWait() {
    co_await waitRealtime(1.0);
    steps.push_back("after 1 s real");
  }
  Routine Inner() {
    steps.push_back("inner begin");
    co_await wait(0.5);
    steps.push_back("inner end");
  }
  // Awaiting a Routine runs it as part of this one: "outer end" must not appear before "inner
  // end".
  Routine Outer() {
    steps.push_back("outer begin");
    co_await Inner();
    steps.push_back("outer end");
  }
  Routine UntilFlag() {
    co_await waitUntil([this] { return flag; });
    steps.push_back("flag seen");
  }
  Routine Forever() {
    std::shared_ptr<int> guard = std::make_shared<int>(1);  // freed when the frame dies
    for (;;) {
      co_await nextFrame();
      // Reached once per resume, so three frames after the start ticks is 3.
      ++ticks;
    }
  }
  void Tick() { ++ticks; }
  // invoke finds operations by these names. The other routines are not listed and can only be
  // started by a direct call.
  static void reflect(TypeBuilder<Sequencer>& t) {
    t.method("Tick", &Sequencer::Tick).method("GameWait", &Sequencer::GameWait);
  }
};

class Routines : public ::testing::Test, public RuntimeTest {
 protected:
  // The object belongs to the fixture's runtime, so the reference is valid until the test destroys
  // it.
  Sequencer& make() { return *runtime.createObject("S").addComponent<Sequencer>(); }
};

TEST_F(Routines, TimeScaleAgainstFixedStepsAndWaits) {
  struct Case {
    float scale;
    int fixedSteps;      // in one second of real time at 60 frames a second
    bool gameWaitDone;   // a 1 s game-time wait
    // The scale the clock should really run at. It equals scale unless a row says otherwise, as
    // for the clamped 1e30 and for NaN, which counts as 0.
    float effective = scale;
  };
  // Scales past the maximum run at the maximum, and no frame runs more than its cap of
  // fixed steps (100 x 1/60 s would be 83 steps of 0.02 s).
  for (Case c : {Case{1.0f, 50, true}, Case{0.5f, 25, false}, Case{0.0f, 0, false},
                 Case{1e30f, 60 * Time::kMaxFixedStepsPerFrame, true, Time::kMaxTimeScale},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0, false, 0.0f}}) {
    // A fresh runtime per row, so clocks and step counts start from zero.
    Runtime r;
    Sequencer& s = *r.createObject("S").addComponent<Sequencer>();
    r.time().setTimeScale(c.scale);
    s.startRoutine(s.GameWait());
    s.startRoutine(s.RealWait());
    // The small extra keeps rounding from losing the last frame or wait of the second. At scale
    // 0.5 it yields 0.5 s of game time: 25 steps of 0.02 s, and a 1 s game wait still pending.
    r.advance(1.0 + 1e-6);
    EXPECT_EQ(s.fixedSteps, c.fixedSteps) << "scale " << c.scale;
    bool gameDone = std::find(s.steps.begin(), s.steps.end(), "after 1 s game") != s.steps.end();
    bool realDone = std::find(s.steps.begin(), s.steps.end(), "after 1 s real") != s.steps.end();
    EXPECT_EQ(gameDone, c.gameWaitDone) << "scale " << c.scale;
    EXPECT_TRUE(realDone) << "real-time waits ignore the time scale " << c.scale;
    // The tolerance grows with the scale, since rounding errors grow with the size of the clock.
    EXPECT_NEAR(r.time().time(), c.effective * r.time().unscaledTime(), 1e-4 * std::max(1.0f, c.effective));
  }
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  Sequencer& s = make();
  s.startRoutine(s.Outer());
  // No frame has run yet: starting the outer routine already carried it into the inner one, up to
  // its wait.
  EXPECT_EQ(s.steps, (std::vector<std::string>{"outer begin", "inner begin"}));
  runtime.advance(0.6);
  EXPECT_EQ(s.steps,
            (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
  // Both the outer and the inner routine must have left the scheduler.
  EXPECT_EQ(runtime.scheduler().routineCount(), 0u);
}

TEST_F(Routines, WaitUntilAndNextFrame) {
  Sequencer& s = make();
  s.startRoutine(s.UntilFlag());
  s.startRoutine(s.Forever());
  runtime.advanceFrames(3);
  EXPECT_TRUE(s.steps.empty());
  EXPECT_EQ(s.ticks, 3);
  s.flag = true;
  runtime.advanceFrames(1);
  EXPECT_EQ(s.steps, std::vector<std::string>{"flag seen"});
}

TEST_F(Routines, StopSwitchOffAndDestroyEndRoutines) {
  struct Case {
    const char* how;
    std::function<void(Runtime&, Sequencer&)> end;
  };
  Case cases[] = {
      {"stopAllRoutines", [](Runtime&, Sequencer& s) { s.stopAllRoutines(); }},
      {"object switched off", [](Runtime&, Sequencer& s) { s.gameObject().setActive(false); }},
      {"behaviour destroyed", [](Runtime& r, Sequencer& s) { r.destroy(&s); }},
      {"object destroyed", [](Runtime& r, Sequencer& s) { r.destroy(&s.gameObject()); }},
  };
  for (const Case& c : cases) {
    Runtime r;
    Sequencer& s = *r.createObject("S").addComponent<Sequencer>();
    // Two of the cases destroy the behaviour, so s may dangle after the end; this reference tells
    // whether steps can still be read.
    Ref<Sequencer> alive(&s);
    s.startRoutine(s.GameWait());
    s.startRoutine(s.Forever());
    s.startRoutine(s.Outer());
    // One frame leaves the routines suspended in a game wait, a frame loop and a nested wait when
    // they are ended.
    r.advanceFrames(1);
    c.end(r, s);
    // Longer than the 1 s wait, so a routine that survived would have left its mark in steps.
    r.advance(2.0);
    EXPECT_EQ(r.scheduler().routineCount(), 0u) << c.how;
    if (alive) {
      EXPECT_EQ(std::count(alive->steps.begin(), alive->steps.end(), "after 1 s game"), 0) << c.how;
    }
  }
}

TEST_F(Routines, DisablingTheBehaviourKeepsItsRoutinesRunning) {
  Sequencer& s = make();
  s.startRoutine(s.GameWait());
  // Unlike switching off the whole object, this stops the callbacks of the behaviour but not its
  // routines.
  s.setEnabled(false);
  runtime.advance(1.1);
  EXPECT_EQ(s.steps.back(), "after 1 s game");
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  Sequencer& s = make();
  s.gameObject().setActive(false);
  // The refusal shows twice: the returned handle tests false and the log names the reason.
  EXPECT_FALSE(s.startRoutine(s.GameWait()));
  EXPECT_TRUE(runtime.log().contains("could not be started"));
}

TEST_F(Routines, InvokeByNameRepeatAndCancel) {
  Sequencer& s = make();
  s.invoke("Tick", 0.5f);
  runtime.advance(0.45);
  EXPECT_EQ(s.ticks, 0);
  runtime.advance(0.1);
  EXPECT_EQ(s.ticks, 1);
  // A single invoke is forgotten once it has fired.
  EXPECT_FALSE(s.isInvoking("Tick"));

  s.ticks = 0;
  s.invokeRepeating("Tick", 1.0f, 1.0f);
  // First call at 1 s, then one each second: 1, 2 and 3 s lie within 3.05 s.
  runtime.advance(3.05);
  EXPECT_EQ(s.ticks, 3);
  s.cancelInvoke();
  runtime.advance(3.0);
  EXPECT_EQ(s.ticks, 3);

  // An unknown name is reported by invoke itself, before any frame passes.
  s.invoke("Nope", 0.1f);
  EXPECT_TRUE(runtime.log().contains("Invoke: Sequencer has no operation 'Nope'"));
  s.invoke("GameWait", 0.0f);  // an operation returning a routine starts it
  runtime.advanceFrames(1);
  EXPECT_EQ(s.steps.back(), "begin");
}

TEST_F(Routines, RepeatsShorterThanAFrameCatchUp) {
  Sequencer& s = make();
  s.invokeRepeating("Tick", 0.005f, 0.005f);
  runtime.advance(1.0);
  // A period of 0.005 s means 200 calls a second, more than three in a frame of 1/60 s, so a frame
  // must make up several. The margin allows for rounding at the ends.
  EXPECT_NEAR(s.ticks, 200, 2);
  s.cancelInvoke();
  s.ticks = 0;
  s.invokeRepeating("Tick", 0.0f, 0.0f);  // a zero period: once a frame
  runtime.advanceFrames(10);
  EXPECT_EQ(s.ticks, 10);

  // A period too short to matter is raised to the shortest one, so a frame's calls stay counted.
  s.cancelInvoke();
  s.ticks = 0;
  s.invokeRepeating("Tick", 1e-38f, 1e-38f);
  runtime.advance(1.0);
  // About 1000 calls in one second show a shortest period of 0.001 s.
  EXPECT_NEAR(s.ticks, 1000, 2);
  EXPECT_TRUE(runtime.log().contains("invokeRepeating Tick: period"));
}

TEST_F(Routines, InvokeStopsAtTimeScaleZeroAndDiesWithItsBehaviour) {
  Sequencer& s = make();
  s.invokeRepeating("Tick", 0.1f, 0.1f);
  runtime.time().setTimeScale(0.0f);
  runtime.advance(1.0);
  EXPECT_EQ(s.ticks, 0);
  runtime.time().setTimeScale(1.0f);
  // The repeating call is still pending here; it must go with its object rather than fire on a
  // dead behaviour.
  runtime.destroy(&s.gameObject());
  runtime.advance(1.0);
  EXPECT_EQ(runtime.scheduler().invokeCount(), 0u);
}

TEST_F(Routines, MessagesUpAndDownWithAndWithoutReceivers) {
  GameObject& root = runtime.createObject("Root");
  GameObject& mid = runtime.createObject("Mid", &root.transform());
  GameObject& leaf = runtime.createObject("Leaf", &mid.transform());
  Recorder& r = addRecorder(root, "root");
  Recorder& l = addRecorder(leaf, "leaf");
  // Sits between the two recorders and takes Ping but not Damage; it counts its pings and adds
  // nothing to the log.
  Quiet& q = *mid.addComponent<Quiet>();
  calls.clear();

  // Starts at the leaf itself, passes Mid, which has no Damage, and goes on to the root.
  leaf.sendMessageUpwards("Damage", 25.0f);
  EXPECT_EQ(calls.joined(), "leaf.Damage root.Damage");
  EXPECT_FLOAT_EQ(r.lastDamage, 25.0f);

  calls.clear();
  root.broadcastMessage("Ping");
  EXPECT_EQ(calls.joined(), "root.Ping leaf.Ping");
  EXPECT_EQ(q.pings, 1);

  calls.clear();
  mid.sendMessage("Damage", 3);  // no receiver on Mid: nothing happens, nothing fails
  leaf.sendMessage("Damage", 7);  // an int argument reaches a float parameter
  EXPECT_EQ(calls.joined(), "leaf.Damage");
  EXPECT_FLOAT_EQ(l.lastDamage, 7.0f);

  mid.setActive(false);
  calls.clear();
  // Mid is inactive, and the leaf below it with it, so only the root hears the message.
  root.broadcastMessage("Ping");
  EXPECT_EQ(calls.joined(), "root.Ping");
  // A message without a receiver is no error.
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

}  // namespace
}  // namespace bv::test

namespace bv::test {
namespace {

class Capturing : public Behaviour {
  BV_COMPONENT(Capturing, Behaviour)
 public:
  // Shared with the condition, so the test can raise the flag from outside while the routine
  // waits.
  std::shared_ptr<bool> flag = std::make_shared<bool>(false);
  bool done = false;
  Routine WaitOnCapture() {
    // A condition that owns a shared_ptr is named before the co_await (see waitUntil).
    auto raised = [f = flag] { return *f; };
    // raised lives in the coroutine frame, so its copy of the shared pointer stays valid for as
    // long as the wait asks it.
    co_await waitUntil(raised);
    done = true;
  }
};

TEST(RoutineWaits, NamedConditionsThatOwnResourcesSurviveTheWait) {
  Runtime runtime;
  auto* c = runtime.createObject("C").addComponent<Capturing>();
  c->startRoutine(c->WaitOnCapture());
  // Several frames with the flag down make the wait ask its condition repeatedly before it turns
  // true.
  runtime.advanceFrames(3);
  *c->flag = true;
  runtime.advanceFrames(1);
  EXPECT_TRUE(c->done);
}

// An argument bound in a scene reaches an int operation as a float: beyond the int range it
// saturates, NaN is 0 (a plain conversion would be undefined).
TEST(ValueConversion, FloatsBeyondTheIntRangeSaturate) {
  struct Case {
    float value;
    int expected;
  };
  // 2147483648 is the first float above the int range, so it becomes 2147483647. The smallest int
  // is written as a subtraction because its digits alone do not fit an int. Values in range are
  // cut toward zero: -2.9 gives -2.
  for (const Case& c : {Case{1e30f, 2147483647}, Case{-1e30f, -2147483647 - 1}, Case{2147483648.0f, 2147483647},
                        Case{-2.9f, -2}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                        Case{std::numeric_limits<float>::infinity(), 2147483647}}) {
    EXPECT_EQ(Value(c.value).asInt(), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace bv::test
