/*
 * Checks the Animator as a state machine: parameters are set, the runtime advances, and the tests
 * read which state it is in and for how long. Controllers come from JSON, either the shared
 * soldier or a small one written for a single rule. A transition is taken in a runtime step, not
 * in the setter, so tests set a parameter first and then advance at least one frame. The step that
 * enters a state leaves its time at 0, which explains the extra frame in many of the counts.
 */
#include "platform/animation/animator.h"

#include "animation_test_support.h"

namespace bv::animation::test {
namespace {

// Idle -(trigger Fire)-> Shoot -(exit time 1)-> Idle; Idle <-> Run on the bool IsRun;
// any state -(trigger Die)-> Dead; Dead is left only by the trigger Revive... which no
// transition names from Idle, so a Revive set early waits.
constexpr const char* kController = R"({"type": "AnimatorController", "name": "Soldier",
  "parameters": [{"name": "Fire", "type": "Trigger"}, {"name": "Die", "type": "Trigger"},
                 {"name": "Revive", "type": "Trigger"}, {"name": "IsRun", "type": "Bool"},
                 {"name": "Idle", "type": "Int", "default": 3},
                 {"name": "vertical", "type": "Float", "default": 0.5}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "length": 1.0, "loop": true},
             {"name": "Run", "length": 0.6, "loop": true},
             {"name": "Shoot", "length": 0.4},
             {"name": "Dead", "length": 2.0}],
  "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire"}]},
                  {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
                  {"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsRun"}]},
                  {"from": "Run", "to": "Idle",
                   "conditions": [{"parameter": "IsRun", "mode": "IfNot"}]},
                  {"from": "*", "to": "Dead", "conditions": [{"parameter": "Die"}]},
                  {"from": "Dead", "to": "Idle", "conditions": [{"parameter": "Revive"}]}]})";

class AnimatorTest : public AnimationTest {
 protected:
  // Creates a new object on each call and points spy at its receiver. Passing null leaves the
  // animator without a controller, which the first test needs.
  Animator& makeAnimator(const char* controller = kController) {
    auto& object = runtime.createObject("Soldier");
    spy = object.addComponent<EventSpy>();
    auto* animator = object.addComponent<Animator>();
    if (controller) animator->setController(asset<AnimatorController>(controller));
    return *animator;
  }
  EventSpy* spy = nullptr;
};

TEST_F(AnimatorTest, WithoutControllerItIsAPlainParameterStore) {
  Animator& animator = makeAnimator(nullptr);
  // With no controller to declare parameters, setting a name is enough to create it, and reading
  // an unknown one gives false, all without a warning.
  animator.setBool("IsZoom", true);
  animator.setInteger("animationType", 2);
  animator.setFloat("vertical", 4.0f);
  animator.setTrigger("PerformAction");
  EXPECT_TRUE(animator.getBool("IsZoom"));
  EXPECT_EQ(2, animator.getInteger("animationType"));
  EXPECT_FLOAT_EQ(4.0f, animator.getFloat("vertical"));
  EXPECT_TRUE(animator.isTriggerSet("PerformAction"));
  runtime.advanceFrames(3);
  EXPECT_TRUE(animator.isTriggerSet("PerformAction"));  // nothing consumes it
  animator.resetTrigger("PerformAction");
  EXPECT_FALSE(animator.isTriggerSet("PerformAction"));
  EXPECT_FALSE(animator.getBool("Missing"));
  EXPECT_EQ("", animator.currentStateName());
  // Counts zero lines that mention "Animator", so neither the undeclared names nor the missing
  // controller may be logged.
  EXPECT_EQ(0u, runtime.log().count("Animator"));
}

TEST_F(AnimatorTest, ControllerParametersStartAtTheirDefaultsAndUnknownNamesWarnOnce) {
  Animator& animator = makeAnimator();
  EXPECT_EQ(6, animator.parameterCount());
  // "Idle" is the name of a state and also of an Int parameter; the two do not collide.
  EXPECT_EQ(3, animator.getInteger("Idle"));
  EXPECT_FLOAT_EQ(0.5f, animator.getFloat("vertical"));
  EXPECT_FALSE(animator.getBool("IsRun"));
  EXPECT_EQ("Idle", animator.currentStateName());

  animator.setBool("IsAttack", true);
  animator.setBool("IsAttack", true);
  // A setter of the wrong type warns and leaves the value alone, so the default of 3 survives the
  // attempt to write 7.
  animator.setFloat("Idle", 7.0f);
  EXPECT_FALSE(animator.hasParameter("IsAttack"));
  EXPECT_EQ(3, animator.getInteger("Idle"));
  // Two calls with the same unknown name give one line, which keeps code that sets it in each
  // frame from filling the log.
  EXPECT_EQ(1u, runtime.log().count("Animator on 'Soldier': parameter 'IsAttack' does not exist"));
  EXPECT_TRUE(runtime.log().contains("parameter 'Idle' is Int, not Float"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
  Animator& animator = makeAnimator();
  animator.setTrigger("Fire");
  animator.setTrigger("Fire");  // set twice before a step: still one shot
  // One step is enough to leave Idle, and taking the transition clears the trigger.
  runtime.advanceFrames(1);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_FALSE(animator.isTriggerSet("Fire"));

  // Shoot lasts 0.4 s, which is 20 frames of 0.02 s, and its exit time of 1 then leads back to
  // Idle. A leftover Fire would start it again in the frames that follow.
  runtime.advanceFrames(20);  // 0.4 s of Shoot, back to Idle
  EXPECT_TRUE(animator.isInState("Idle"));
  runtime.advanceFrames(5);
  EXPECT_TRUE(animator.isInState("Idle"));  // no second shot

  // A trigger no transition of the current state names stays set until it is used.
  animator.setTrigger("Revive");
  runtime.advanceFrames(3);
  EXPECT_TRUE(animator.isTriggerSet("Revive"));
  animator.setTrigger("Die");
  // Entering Dead uses up this step. Revive was already set but is not taken in the same frame, so
  // a step makes one transition here and not a chain of them.
  runtime.advanceFrames(1);
  EXPECT_TRUE(animator.isInState("Dead"));
  runtime.advanceFrames(1);  // the waiting Revive is taken at the next step
  EXPECT_TRUE(animator.isInState("Idle"));
  EXPECT_FALSE(animator.isTriggerSet("Revive"));

  animator.setTrigger("Fire");
  // Reset before a step has seen it, the trigger has no effect.
  animator.resetTrigger("Fire");
  runtime.advanceFrames(2);
  EXPECT_TRUE(animator.isInState("Idle"));
}

TEST_F(AnimatorTest, BoolTransitionsBothWays) {
  Animator& animator = makeAnimator();
  animator.setBool("IsRun", true);
  runtime.advanceFrames(1);
  EXPECT_TRUE(animator.isInState("Run"));
  // 40 frames are 0.8 s, longer than the 0.6 s of Run, so the state has to survive the end of a
  // pass.
  runtime.advanceFrames(40);  // holds: the bool stays true, Run loops
  EXPECT_TRUE(animator.isInState("Run"));
  animator.setBool("IsRun", false);
  runtime.advanceFrames(1);
  EXPECT_TRUE(animator.isInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  Animator& animator = makeAnimator();
  animator.setTrigger("Die");
  runtime.advanceFrames(1);
  ASSERT_TRUE(animator.isInState("Dead"));
  runtime.advanceFrames(10);
  animator.setTrigger("Die");
  runtime.advanceFrames(1);
  // The entering step leaves the time at 0, then 10 frames and 1 more give 11 × 0.02 = 0.22 s. Had
  // the second Die restarted the state, the time would be near 0.
  EXPECT_NEAR(11 * 0.02f, animator.stateTime(), 1e-4f);  // still the same Dead
  // No transition was taken, so nothing consumed the trigger and it stays set.
  EXPECT_TRUE(animator.isTriggerSet("Die"));
}

TEST_F(AnimatorTest, NumberConditions) {
  struct Case {
    const char* mode;
    const char* type;
    float threshold;
    float value;
    bool moves;
  };
  // The pairs with equal numbers fix the boundary: Greater and Less are strict, so 0.5 is not
  // greater than 0.5. The Float test for equality uses 1.5, which binary floating point holds
  // exactly.
  const Case cases[] = {
      {"Greater", "Float", 0.5f, 0.6f, true}, {"Greater", "Float", 0.5f, 0.5f, false},
      {"Less", "Float", 0.5f, 0.4f, true},    {"Less", "Int", 2, 2, false},
      {"Equals", "Int", 7, 7, true},          {"Equals", "Int", 7, 6, false},
      {"NotEqual", "Int", 7, 6, true},        {"Equals", "Float", 1.5f, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.threshold) + " with " +
                 std::to_string(c.value));
    // Writes a controller with one parameter and one transition for this case. No default state is
    // named, so the machine starts in A, the first in the list.
    std::string json = std::string(R"({"type": "AnimatorController", "parameters": [
        {"name": "p", "type": ")") +
                       c.type + R"("}],
        "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [
          {"parameter": "p", "mode": ")" +
                       c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
    // Each case gets its own object in the same runtime, so earlier animators are stepped along
    // with the new one; the check reads the latest.
    Animator& animator = makeAnimator(json.c_str());
    // The setter has to match the declared type, because a write of the wrong type is refused and
    // the condition would then be tested against the default.
    if (std::string(c.type) == "Int") {
      animator.setInteger("p", static_cast<int>(c.value));
    } else {
      animator.setFloat("p", c.value);
    }
    runtime.advanceFrames(1);
    EXPECT_EQ(c.moves ? "B" : "A", animator.currentStateName());
  }
}

TEST_F(AnimatorTest, ExitTimeOfAOnceStateIsItsLengthOverTheSpeeds) {
  Animator& animator = makeAnimator();
  animator.setTrigger("Fire");
  runtime.advanceFrames(1);  // Shoot entered at 0.02 s
  // 19 frames after the entry are 0.38 s, and 0.38 / 0.4 = 0.95, one frame short of the exit.
  runtime.advanceFrames(19);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_NEAR(0.95f, animator.normalizedTime(), 1e-4f);
  // The exit must come in the frame that reaches the length, so the rounding in twenty added steps
  // of 0.02 must not put it off to the next.
  runtime.advanceFrames(1);  // exactly 0.4 s of Shoot
  EXPECT_TRUE(animator.isInState("Idle"));

  // At speed 2 the 0.4 s of Shoot pass in 0.2 s, or 10 frames: after 9 it still holds, and the
  // tenth ends it.
  animator.setSpeed(2.0f);
  animator.setTrigger("Fire");
  runtime.advanceFrames(1);
  runtime.advanceFrames(9);
  EXPECT_TRUE(animator.isInState("Shoot"));
  runtime.advanceFrames(1);  // 0.2 s at double speed
  EXPECT_TRUE(animator.isInState("Idle"));
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForItsNextPass) {
  Animator& animator = makeAnimator(R"({"type": "AnimatorController",
      "parameters": [{"name": "Go", "type": "Bool"}],
      "states": [{"name": "Loop", "length": 1.0, "loop": true}, {"name": "Next"}],
      "transitions": [{"from": "Loop", "to": "Next", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Go"}]}]})");
  runtime.advanceFrames(30);  // 0.6 s: the pass at 0.5 went by without Go
  // An exit time on a looping state is a moment to be crossed, not a threshold. Go arrives at 0.6,
  // after the crossing at 0.5, so it has to wait for 1.5, although the loop is already past its
  // halfway point.
  animator.setBool("Go", true);
  // 30 + 44 frames are 1.48 s, the last frame before the crossing; the next one reaches 1.50.
  runtime.advanceFrames(44);  // 1.48 s
  EXPECT_TRUE(animator.isInState("Loop"));
  runtime.advanceFrames(1);  // 1.50 s: the next pass
  EXPECT_TRUE(animator.isInState("Next"));
}

TEST_F(AnimatorTest, EventsCallOperationsByNameAtTheirTimes) {
  // The normalized event at 0.5 falls at 0.5 × 0.2 = 0.1 s, and the last event sits exactly on the
  // end of the loop. Both ends of a pass carry an event, which tests their order where one pass
  // meets the next.
  Animator& animator = makeAnimator(R"({"type": "AnimatorController",
      "parameters": [{"name": "Attack", "type": "Trigger"}],
      "states": [{"name": "Idle"},
                 {"name": "Attack", "length": 0.2, "loop": true, "events": [
                   {"time": 0, "function": "DropBulletPart", "argument": 0},
                   {"time": 0.5, "normalized": true, "function": "ColliderEnable"},
                   {"time": 0.2, "function": "SetTimeScale", "argument": 0.5}]}],
      "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]}]})");
  animator.setTrigger("Attack");
  runtime.advanceFrames(1);  // enters Attack at frame 1 (0.02 s)
  // Ten frames are exactly one pass of 0.2 s, so the run stops at the seam, in frame 11.
  runtime.advanceFrames(10);
  // Time 0 comes with the first step in the state; 0.1 s is frame 6; the end of a loop
  // (0.2 s) and the start of the next are the same moment, frame 11, in that order.
  EXPECT_EQ((std::vector<std::string>{"DropBulletPart(0)@2", "ColliderEnable@6",
                                      "SetTimeScale(0.5)@11", "DropBulletPart(0)@11"}),
            spy->calls);
  // The three functions are registered on the spy, so a warning here would mean that a lookup by
  // name went wrong.
  EXPECT_FALSE(runtime.log().contains("no receiver"));
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
  Animator& animator = makeAnimator(R"({"type": "AnimatorController",
      "states": [{"name": "A", "length": 0.1, "loop": true,
                  "events": [{"time": 0.05, "function": "Nobody"}]}]})");
  // One second covers about ten passes of 0.1 s, so the event comes up again and again while the
  // warning stays at one.
  runtime.advance(1.0);
  EXPECT_EQ("A", animator.currentStateName());
  EXPECT_EQ(1u, runtime.log().count("animation event 'Nobody' has no receiver"));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorHoldsItsStateAndTimeScaleZeroFreezesIt) {
  Animator& animator = makeAnimator();
  animator.setTrigger("Fire");
  // The first frame enters Shoot and four more play it, so the held time is 0.08 s.
  runtime.advanceFrames(5);
  float held = animator.stateTime();
  animator.setEnabled(false);
  // A parameter may be set while the animator is off; the value is kept and takes effect once the
  // state machine runs again.
  animator.setBool("IsRun", true);
  runtime.advanceFrames(50);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_FLOAT_EQ(held, animator.stateTime());
  animator.setEnabled(true);

  runtime.time().setTimeScale(0.0f);
  // Here the component is on but game time does not move, so frames pass without adding to the
  // state time.
  runtime.advanceFrames(50);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_NEAR(held, animator.stateTime(), 1e-5f);
  runtime.time().setTimeScale(1.0f);
  // Shoot has 0.4 - 0.08 = 0.32 s left, which is 16 of these 20 frames. The rest leave room for
  // the step from Idle to Run, which must go through Idle because Shoot has no transition to Run.
  runtime.advance(0.4);
  EXPECT_TRUE(animator.isInState("Run"));  // Shoot ended into Idle, then IsRun took it on
}

TEST_F(AnimatorTest, PlayEntersAStateDirectly) {
  Animator& animator = makeAnimator();
  // The second argument is a fraction of the state's length: 0.5 of the 2 s of Dead is 1.0 s. The
  // state changes within the call, before a frame is advanced and without a trigger.
  EXPECT_TRUE(animator.play("Dead", 0.5f));
  EXPECT_TRUE(animator.isInState("Dead"));
  EXPECT_NEAR(1.0f, animator.stateTime(), 1e-5f);
  EXPECT_FALSE(animator.play("Flying"));
  EXPECT_TRUE(runtime.log().contains("state 'Flying' does not exist"));
}

TEST_F(AnimatorTest, ControllerDataIsCheckedWhenLoaded) {
  // Pairs faulty controllers with a part of the message they must cause. Several expected texts
  // carry the path to the entry, such as transitions[0]: conditions[0], because in a large
  // controller the name alone would not say where to look.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "AnimatorController", "states": [{"name": "A"}], "defaultState": "B"})",
       "defaultState: unknown state 'B'"},
      {R"({"type": "AnimatorController", "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "C"}]})",
       "transitions[0]: unknown state 'C'"},
      {R"({"type": "AnimatorController", "states": [{"name": "A"}],
           "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "x"}]}]})",
       "transitions[0]: conditions[0]: unknown parameter 'x'"},
      {R"({"type": "AnimatorController", "parameters": [{"name": "t", "type": "Trigger"}],
           "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
           "conditions": [{"parameter": "t", "mode": "Greater"}]}]})",
       "mode Greater does not apply to the Trigger parameter 't'"},
      {R"({"type": "AnimatorController", "parameters": [{"name": "b", "type": "Bool"},
           {"name": "b", "type": "Int"}]})",
       "parameter 'b' is declared twice"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "length": 1,
           "events": [{"time": 1.5, "function": "F"}]}]})",
       "states[0]: events[0]: time 1.5"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "events": [{"time": 0}]}]})",
       "an event needs a \"function\""},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "speed": -1}]})",
       "speed cannot be negative"},
  };
  for (const auto& [json, expected] : cases) {
    // The message is searched for the expected part and not compared as a whole, so wording around
    // it can change without breaking the test.
    std::string error = loadError(typeOf<AnimatorController>(), json);
    EXPECT_NE(std::string::npos, error.find(expected)) << error;
  }
}

TEST_F(AnimatorTest, SceneDataNamesTheControllerAndTheSpeed) {
  // The controller stands inline in the component's data, so the same text serves both asset() and
  // a scene.
  std::string scene = std::string(R"({"objects": [{"name": "Enemy", "components": [
      {"type": "EventSpy"},
      {"type": "Animator", "speed": 2, "controller": )") +
                      kController + "}]}]}";
  ASSERT_TRUE(runtime.loadSceneJson(Json::parse(scene), "enemy.json"));
  auto* animator = runtime.find("Enemy")->getComponent<Animator>();
  EXPECT_FLOAT_EQ(2.0f, animator->speed());
  // Already in the default state after loading, before a frame has run.
  EXPECT_EQ("Idle", animator->currentStateName());
  // The copy is made before the trigger is set, and the single frame below steps both animators. A
  // parameter store shared through the common controller would send the copy to Dead as well.
  auto& copy = runtime.instantiate(animator->gameObject());
  auto* copied = copy.getComponent<Animator>();
  animator->setTrigger("Die");
  runtime.advanceFrames(1);
  EXPECT_EQ("Dead", animator->currentStateName());
  EXPECT_EQ("Idle", copied->currentStateName());  // parameters are per animator
}

}  // namespace
}  // namespace bv::animation::test
