/*
 * Drives the input service through its scripted source and checks what game code would read in
 * each frame. A test sets buttons, keys, axes or a pointer on the script, advances the runtime so
 * that the service samples its sources, then queries the service. Changes show up only once a
 * frame has run, so the order of script call, advance and query matters. Other tests add sources
 * of their own to see how several are merged and how the kind of input in use is decided.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::input {
namespace {

// Horizontal is a smoothed axis with a key for each direction, while Mouse X is a delta axis
// scaled by 0.1. Crouch and Fire1 have no keys, so only a source naming them directly can work
// them.
InputConfig testConfig() {
  InputConfig c;
  AxisConfig horizontal;
  horizontal.name = "Horizontal";
  horizontal.gravity = 2.0f;
  horizontal.sensitivity = 3.0f;
  horizontal.deadZone = 0.01f;
  horizontal.positive = {Key::RightArrow};
  horizontal.negative = {Key::LeftArrow};
  AxisConfig mouse;
  mouse.name = "Mouse X";
  mouse.kind = AxisKind::Delta;
  mouse.sensitivity = 0.1f;
  mouse.deadZone = 0.0f;
  c.axes = {horizontal, mouse};
  c.buttons = {{"Jump", {Key::Space}}, {"Crouch", {}}, {"Fire1", {}}};
  return c;
}

// Member order matters: the runtime must exist before the service is created in it, and the script
// reference is taken from that service. The runtime owns the service, so both references last as
// long as the fixture.
class InputTest : public ::testing::Test {
 protected:
  Runtime runtime;
  Input& input = runtime.setService(std::make_unique<Input>(runtime, testConfig()));
  ScriptedInput& script = input.scripted();
};

// Reads the buttons the way game code does: inside update, once per frame.
class ButtonWatcher : public Behaviour {
  BV_COMPONENT(ButtonWatcher, Behaviour)
 public:
  int downs = 0, ups = 0, heldFrames = 0;
  void update() override {
    Input& in = runtime().service<Input>();
    // The bool results add as 0 or 1, so each counter holds the number of frames in which its
    // query was true.
    downs += in.getButtonDown("Crouch");
    ups += in.getButtonUp("Crouch");
    heldFrames += in.getButton("Crouch");
  }
};

TEST_F(InputTest, PressedAndReleasedEachReadInExactlyOneFrame) {
  script.hold("Jump");
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_TRUE(input.getButton("Jump"));
  runtime.advanceFrames(1);
  EXPECT_FALSE(input.getButtonDown("Jump"));
  EXPECT_TRUE(input.getButton("Jump"));

  script.release("Jump");
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getButtonUp("Jump"));
  EXPECT_FALSE(input.getButton("Jump"));
  runtime.advanceFrames(1);
  EXPECT_FALSE(input.getButtonUp("Jump"));
}

// A press that begins and ends between two frames must not be lost. It is stretched to one held
// frame with the down edge, and the up edge follows in the next frame, so five frames give one of
// each.
TEST_F(InputTest, TapBetweenFramesIsSeenOnceByUpdate) {
  auto* watcher = runtime.createObject("Watcher").addComponent<ButtonWatcher>();
  runtime.advanceFrames(1);
  script.press("Crouch");  // held and released before any frame ran
  runtime.advanceFrames(5);
  EXPECT_EQ(watcher->downs, 1);
  EXPECT_EQ(watcher->ups, 1);
  EXPECT_EQ(watcher->heldFrames, 1);
}

TEST_F(InputTest, KeysAndKeyBindings) {
  script.pressKey(Key::Escape);
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getKeyDown(Key::Escape));
  runtime.advanceFrames(1);
  EXPECT_FALSE(input.getKey(Key::Escape));
  EXPECT_TRUE(input.getKeyUp(Key::Escape));

  script.holdKey(Key::Space);
  script.holdKey(Key::LeftArrow);
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  // LeftArrow is the axis's negative key, so alone it gives the full -1 in the raw value, with no
  // smoothing.
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), -1.0f);
  script.holdKey(Key::RightArrow);  // both directions cancel out
  runtime.advanceFrames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisSmoothsTowardsRawValue) {
  // 60 frames a second: sensitivity 3 moves 0.05 a frame, gravity 2 about 0.033.
  script.setAxis("Horizontal", 1.0f);
  runtime.advanceFrames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.05f, 1e-4f);
  runtime.advanceFrames(9);
  // Ten frames in all at 0.05 each make 0.5. The 30 that follow would add 1.5, so the value has to
  // stop at the target of 1.
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f);
  runtime.advanceFrames(30);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);  // never overshoots

  script.setAxis("Horizontal", 0.0f);
  runtime.advanceFrames(15);
  EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
  // With the stick at zero, gravity takes over: 15 frames are a quarter of a second, and 2 a
  // second takes off 0.5.
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f);

  script.setAxis("Horizontal", -1.0f);  // reversal snaps through 0
  runtime.advanceFrames(1);
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.05f, 1e-4f);

  runtime.time().setTimeScale(0.0f);  // smoothing runs on real time
  runtime.advanceFrames(1);
  // One more step of 0.05 is taken although the time scale is zero, so a paused game can still
  // read a moving axis.
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.1f, 1e-4f);

  input.resetInputAxes();
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
}

// The cases share one runtime and run in order. Mouse X has to stay last, because the checks after
// the loop read the frame it produced. For it, 25 times the sensitivity of 0.1 gives 2.5, beyond
// the limit of 1 that holds for Horizontal.
TEST_F(InputTest, RawValuesAfterDeadZoneClampAndScale) {
  struct Case {
    const char* axis;
    float set;
    float raw;
  } cases[] = {
      {"Horizontal", 0.005f, 0.0f},  // inside the dead zone
      {"Horizontal", 0.5f, 0.5f},    // analog values pass through
      {"Horizontal", 7.0f, 1.0f},    // clamped
      {"Horizontal", std::nanf(""), 0.0f},
      {"Mouse X", 25.0f, 2.5f},      // delta: scaled, not clamped
  };
  for (const Case& c : cases) {
    script.setAxis(c.axis, c.set);
    runtime.advanceFrames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(c.axis), c.raw) << c.axis << " " << c.set;
  }
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 2.5f);  // deltas are not smoothed
  EXPECT_TRUE(input.getButton("Mouse X"));           // an axis in use reads as held
}

// A button name can be read through getAxis. A scripted value of 0.4 comes back as it is without
// counting as held, and holding the button then gives 1 although 0.4 is still set.
TEST_F(InputTest, ButtonReadAsAxis) {
  script.setAxis("Fire1", 0.4f);
  runtime.advanceFrames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Fire1"), 0.4f);
  EXPECT_FALSE(input.getButton("Fire1"));
  script.hold("Fire1");
  runtime.advanceFrames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Fire1"), 1.0f);
}

// The misspelt button is asked for six times and the misspelt axis three times, yet each must
// leave a single log line, so a query made every frame cannot flood the log.
TEST_F(InputTest, UnknownNamesReadZeroAndAreReportedOnce) {
  script.hold("Jupm");
  script.setAxis("Horizontl", 1.0f);
  runtime.advanceFrames(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(input.getButton("Jupm"));
    EXPECT_FALSE(input.getButtonDown("Jupm"));
    EXPECT_EQ(input.getAxis("Horizontl"), 0.0f);
  }
  EXPECT_EQ(runtime.log().count("Input: unknown button 'Jupm'"), 1u);
  EXPECT_EQ(runtime.log().count("Input: unknown axis 'Horizontl'"), 1u);
  EXPECT_FALSE(input.hasButton("Jupm"));
  EXPECT_TRUE(input.hasButton("Jump"));
  EXPECT_TRUE(input.hasAxis("Mouse X"));
  // Jump exists, but as a button: hasAxis looks at configured axes only.
  EXPECT_FALSE(input.hasAxis("Jump"));
}

TEST_F(InputTest, PrimaryPointerTapAndTouches) {
  script.tap({120, 40});
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_FALSE(input.getMouseButtonDown(1));
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.mousePosition(), Vector2(120, 40));
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), Vector2(120, 40));  // the last position stays

  script.setPointer({10, 10}, true);
  // The pressed pointer counts as one touch itself, so one extra makes two.
  script.setExtraTouches(1);
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getMouseButton(0));
  EXPECT_EQ(input.touchCount(), 2);
}

// The pad reports -0.25 against the script's 0.75. The result is 0.75 and not the sum of 0.5, so
// sources compete for an axis and do not add up.
TEST_F(InputTest, ExtraSourcesCombineWithScriptedOne) {
  struct Pad : InputSource {
    void sample(SourceFrame& f) override {
      f.buttons.insert("Crouch");
      f.axes["Horizontal"] = -0.25f;
    }
  } pad;
  input.addSource(pad);
  script.setAxis("Horizontal", 0.75f);  // larger magnitude wins
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getButton("Crouch"));
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.75f);
  // The pad is a local object that the service samples by reference, so it must be removed before
  // it goes out of scope. With no source holding Crouch any more, the next frame reads as its
  // release.
  input.removeSource(pad);
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getButtonUp("Crouch"));
}

// The kind starts at None and is set by a press, not by a source merely being present. A touch
// replaces keys and mouse, but not the other way round: a key and a mouse press afterwards leave
// Touch in place.
TEST_F(InputTest, TheFirstPressSaysHowThePlayerPlays) {
  struct Mouse : InputSource {
    bool down = false;
    void sample(SourceFrame& f) override { f.pointerPressed = down; }  // a pointer without touches
  } mouse;
  input.addSource(mouse);
  runtime.advanceFrames(1);
  EXPECT_EQ(input.inputKind(), InputKind::None);
  mouse.down = true;
  runtime.advanceFrames(1);
  EXPECT_EQ(input.inputKind(), InputKind::KeysAndMouse);
  mouse.down = false;
  script.tap({5, 5});  // a touch takes over
  runtime.advanceFrames(1);
  EXPECT_EQ(input.inputKind(), InputKind::Touch);
  script.pressKey(Key::Space);  // and keys after it do not take it back
  mouse.down = true;
  runtime.advanceFrames(2);
  EXPECT_EQ(input.inputKind(), InputKind::Touch);
  input.removeSource(mouse);

  // The first runtime has already settled on Touch, so the case of a key coming first needs a
  // service with no earlier input.
  Runtime other;
  Input& keys = other.setService(std::make_unique<Input>(other, testConfig()));
  keys.scripted().pressKey(Key::Escape);
  other.advanceFrames(1);
  EXPECT_EQ(keys.inputKind(), InputKind::KeysAndMouse);
}

TEST_F(InputTest, CursorStateIsKept) {
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());
  input.setCursorLockState(CursorLockMode::Locked);
  input.setCursorVisible(false);
  runtime.advanceFrames(1);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible());
}

}  // namespace
}  // namespace bv::input
