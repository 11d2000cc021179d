/*
 * Drives a runtime frame by frame and compares the joined callback log with the exact order
 * expected. Recorder components write entries such as "a.update" into the fixture's calls, and
 * tests clear that log to drop the entries of their set-up. The behaviours defined here add what
 * the recorder does not cover: creating and destroying objects inside update, throwing, overriding
 * a single contact callback, and hearing pause and quit. An object passed to destroy lives on
 * until the end of the next advanced frame, so the tests advance a frame before they look for its
 * end.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace bv::test {
namespace {

class Lifecycle : public ::testing::Test, public RuntimeTest {};

TEST_F(Lifecycle, CallbackOrderFromCreationToDestruction) {
  GameObject& o = runtime.createObject("A");
  // The label is set after awake/onEnable ran with the default label.
  addRecorder(o, "a");
  // start waits for the object's first frame, while awake and onEnable already ran inside
  // addRecorder.
  runtime.advanceFrames(1);
  runtime.time().setTimeScale(0);  // no fixed steps in the frames below
  runtime.advanceFrames(1);
  o.getComponent<Recorder>()->setEnabled(false);
  // Switching off and on again logs at once, outside any frame, and does not bring a second start.
  o.getComponent<Recorder>()->setEnabled(true);
  // destroy only schedules the end: the log below holds no onDestroy yet, and the next frame still
  // runs update and lateUpdate before onDisable and onDestroy.
  runtime.destroy(&o);
  EXPECT_EQ(calls.joined(),
            "r.awake r.onEnable a.start a.update a.lateUpdate a.update a.lateUpdate "
            "a.onDisable a.onEnable");
  calls.clear();
  runtime.advanceFrames(1);
  EXPECT_EQ(calls.joined(), "a.update a.lateUpdate a.onDisable a.onDestroy");
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndDefersAwake) {
  GameObject& parent = runtime.createObject("P");
  GameObject& child = runtime.createObject("C", &parent.transform());
  parent.setActive(false);
  auto* r = child.addComponent<Recorder>();
  EXPECT_TRUE(calls.calls.empty()) << "no awake while the hierarchy is inactive";
  // Set before the first awake, so even awake is logged as "c" and not under the default label
  // "r".
  r->label = "c";
  parent.setActive(true);
  runtime.time().setTimeScale(0);
  runtime.advanceFrames(1);
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched; only its state in the hierarchy follows the parent.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(calls.joined(), "c.awake c.onEnable c.start c.update c.lateUpdate c.onDisable");
  calls.clear();
  runtime.advanceFrames(2);
  EXPECT_TRUE(calls.calls.empty());
}

// Objects made or destroyed inside update are neither skipped nor run twice that frame.
class Spawner : public Behaviour {
  BV_COMPONENT(Spawner, Behaviour)
 public:
  Ref<GameObject> victim;
  // Counts updates so that spawning and destroying happen in the first one only; the second frame
  // then shows the new object alone.
  int frames = 0;
  void update() override {
    if (frames++ == 0) {
      GameObject& made = runtime().createObject("Made");
      made.addComponent<Recorder>()->label = "made";
      // Runs the victim's onDisable and onDestroy inside this update, without waiting for the end
      // of the frame.
      if (victim) runtime().destroyImmediate(victim.get());
    }
  }
};

TEST_F(Lifecycle, ObjectsCreatedOrDestroyedDuringUpdate) {
  runtime.time().setTimeScale(0);
  GameObject& s = runtime.createObject("S");
  auto* spawner = s.addComponent<Spawner>();
  // Made after the spawner, so its update would come later in the same frame.
  GameObject& v = runtime.createObject("V");
  addRecorder(v, "v");
  spawner->victim = &v;
  calls.clear();
  // Starts run ahead of the updates, so v.start is logged although v never updates. The new
  // recorder logs "r.awake" because its label is set after addComponent returns, and its own start
  // waits for the next frame.
  runtime.advanceFrames(1);
  // The victim came after the spawner in the update list and was destroyed before its turn.
  EXPECT_EQ(calls.joined(), "v.start r.awake r.onEnable v.onDisable v.onDestroy");
  calls.clear();
  runtime.advanceFrames(1);
  EXPECT_EQ(calls.joined(), "made.start made.update made.lateUpdate");
}

// Contact delivery asks these bits whether a behaviour has any trigger or collision callback,
// and for a Stay whether it has that very one.
class HearsTriggerExits : public Behaviour {
  BV_COMPONENT(HearsTriggerExits, Behaviour)
 public:
  void onTriggerExit(Collider&) override {}
};
// Keeps the trigger bit of its base and adds its own: a Stay override sets both the general
// collision bit and the Stay bit.
class HearsCollisionStays : public HearsTriggerExits {
  BV_COMPONENT(HearsCollisionStays, HearsTriggerExits)
 public:
  void onCollisionStay(const Collision&) override {}
};

TEST_F(Lifecycle, OnlyOverriddenCallbacksAreScheduled) {
  // No bits means that the type overrides none of the scheduled callbacks.
  EXPECT_EQ(typeOf<Quiet>().callbacks, 0u);
  EXPECT_EQ(typeOf<Recorder>().callbacks, kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate);
  EXPECT_EQ(typeOf<HearsTriggerExits>().callbacks, kCallsTriggerContacts);
  EXPECT_EQ(typeOf<HearsCollisionStays>().callbacks,
            kCallsTriggerContacts | kCallsCollisionContacts | kCallsCollisionStay);
}

TEST_F(Lifecycle, RefReadsEmptyAfterDestroy) {
  GameObject& o = runtime.createObject("A");
  Recorder& r = addRecorder(o, "a");
  Ref<GameObject> objectRef(&o);
  Ref<Recorder> componentRef(&r);
  runtime.destroy(&o);
  EXPECT_TRUE(objectRef) << "destruction happens at the end of the frame";
  runtime.advanceFrames(1);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  // A destroyed target compares equal to nullptr, yet the reference still knows that it once
  // pointed at something.
  EXPECT_TRUE(componentRef.wasDestroyed());
  EXPECT_TRUE(componentRef == nullptr);
  EXPECT_THROW((void)componentRef->label, MissingReference);
}

class Thrower : public Behaviour {
  BV_COMPONENT(Thrower, Behaviour)
 public:
  // Never assigned, so the first use in update throws.
  Ref<Recorder> missing;
  void update() override { missing->Ping(); }
};

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  GameObject& o = runtime.createObject("A");
  Recorder& r = addRecorder(o, "a");
  r.other = nullptr;
  o.addComponent<Thrower>();
  runtime.advanceFrames(1);
  EXPECT_TRUE(runtime.log().contains("Exception in Thrower update on 'A'"));
  // lateUpdate comes after the update phase in which Thrower failed, so finding it proves that the
  // frame went on.
  EXPECT_NE(calls.joined().find("a.lateUpdate"), std::string::npos);
}

}  // namespace
}  // namespace bv::test

namespace bv::test {
namespace {

// Pause and quit reach the active, enabled behaviours that take them, in scene order, and
// no other.
class PauseListener : public Behaviour {
  BV_COMPONENT(PauseListener, Behaviour)
 public:
  // Shared by the listeners so that one list shows the order across objects. It must point at a
  // live vector before any pause or quit is delivered.
  static inline std::vector<std::string>* heard = nullptr;
  void onApplicationPause(bool paused) override {
    heard->push_back(gameObject().name() + (paused ? ".paused" : ".resumed"));
  }
  void onApplicationQuit() override { heard->push_back(gameObject().name() + ".quit"); }
  static void reflect(TypeBuilder<PauseListener>&) {}
};

TEST_F(Lifecycle, PauseAndQuitReachTheActiveBehavioursThatTakeThem) {
  registerType<PauseListener>();
  std::vector<std::string> heard;
  PauseListener::heard = &heard;
  runtime.createObject("a").addComponent<PauseListener>();
  GameObject& hidden = runtime.createObject("hidden");
  hidden.addComponent<PauseListener>();
  hidden.setActive(false);
  runtime.createObject("disabled").addComponent<PauseListener>()->setEnabled(false);
  // An active behaviour without these callbacks, which must add nothing to the list.
  addRecorder(runtime.createObject("recorder"), "r");
  runtime.createObject("b").addComponent<PauseListener>();
  runtime.setApplicationPaused(true);
  runtime.setApplicationPaused(false);
  runtime.quit();
  EXPECT_EQ(heard, (std::vector<std::string>{"a.paused", "b.paused", "a.resumed", "b.resumed", "a.quit", "b.quit"}));
  // heard is a local vector, so the static pointer must not outlive this test.
  PauseListener::heard = nullptr;
}

}  // namespace
}  // namespace bv::test
