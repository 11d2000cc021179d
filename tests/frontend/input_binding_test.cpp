/*
 * Checks the path from SDL events to the input frame that the game reads. Mouse bindings are read
 * from JSON, an SdlInput is made with them, hand-filled events go in through handle(), and
 * sample() turns what has gathered into a SourceFrame. Presses and motion belong to one sample,
 * while fingers still down carry over to the next. No window is opened, so setScreen() gives the
 * size where positions are checked.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/sdl_input.h"

namespace bv::frontend {
namespace {

using input::Key;

TEST(MouseBindings, ReadFromTheProjectConfiguration) {
  auto json = nlohmann::json::parse(R"({"mouse": {
      "buttons": [{"name": "Fire1", "button": "Left"}, {"name": "Aim", "button": "Right"}],
      "axes": [{"name": "Mouse X", "motion": "X"}, {"name": "Mouse Y", "motion": "Y"}]}})");
  MouseBindings b = readMouseBindings(json);
  ASSERT_EQ(b.buttons.size(), 2u);
  EXPECT_EQ(b.buttons[1].first, "Aim");
  EXPECT_EQ(b.buttons[1].second, MouseButton::Right);
  EXPECT_EQ(b.axisX, "Mouse X");
  EXPECT_TRUE(readMouseBindings(nlohmann::json::object()).buttons.empty());
  // No mouse section at all is valid, as above, but an array in its place, the unknown button Side
  // and the unknown motion Z must throw and not be skipped.
  for (const char* bad : {R"({"mouse": []})", R"({"mouse": {"buttons": [{"name": "F", "button": "Side"}]}})",
                          R"({"mouse": {"axes": [{"name": "M", "motion": "Z"}]}})"}) {
    EXPECT_THROW(readMouseBindings(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
  }
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event mouse(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlInput, KeysMouseButtonsAndMotionReachTheFrame) {
  MouseBindings b;
  b.buttons = {{"Fire1", MouseButton::Left}, {"Aim", MouseButton::Right}};
  b.axisX = "Mouse X";
  b.axisY = "Mouse Y";
  SdlInput in(b);
  in.setScreen(640, 360, 1.0f);
  in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  in.handle(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 60));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 110;
  motion.motion.y = 50;
  motion.motion.xrel = 10;
  motion.motion.yrel = -10;
  in.handle(motion);
  input::SourceFrame frame;
  in.sample(frame);
  EXPECT_TRUE(frame.keys.test(static_cast<std::size_t>(Key::W)));
  EXPECT_TRUE(frame.buttons.count("Aim"));
  EXPECT_FALSE(frame.buttons.count("Fire1"));
  EXPECT_FALSE(frame.pointerPressed);  // only the left button is the pointer
  EXPECT_EQ(frame.axes["Mouse X"], 10.0f);
  EXPECT_EQ(frame.axes["Mouse Y"], 10.0f);  // up on screen is positive
  // The last motion put the pointer at y = 50 from the top, so 360 - 50 = 310; the button event at
  // 60 would have given 300.
  EXPECT_EQ(frame.pointerPosition.y, 310.0f);  // pixels from the bottom

  // Motion is per frame; a click between two frames is seen once, then released.
  in.handle(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
  in.handle(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5));
  input::SourceFrame next;
  in.sample(next);
  EXPECT_EQ(next.axes["Mouse X"], 0.0f);
  EXPECT_TRUE(next.pointerPressed);
  EXPECT_TRUE(next.buttons.count("Fire1"));
  input::SourceFrame after;
  in.sample(after);
  EXPECT_FALSE(after.pointerPressed);
  EXPECT_FALSE(after.buttons.count("Fire1"));
}

// Capturing or releasing the cursor moves the pointer to or from the window's centre; that
// jump must not turn the view, and the look scale applies to real motion only.
TEST(SdlInput, CursorCaptureDropsTheWarpAndMotionIsScaled) {
  MouseBindings b;
  b.axisX = "Mouse X";
  b.axisY = "Mouse Y";
  SdlInput in(b);
  // A scale of 0.25 makes 8 and 4 into 2 and 1; the y sign is turned, which gives the 2 and -1 at
  // the end.
  in.setMotionScale(0.25f);
  auto move = [&in](int dx, int dy) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = dx;
    motion.motion.yrel = dy;
    in.handle(motion);
  };
  auto sampled = [&in] {
    input::SourceFrame frame;
    in.sample(frame);
    return std::pair{frame.axes["Mouse X"], frame.axes["Mouse Y"]};
  };
  move(8, 4);
  in.settleMotion();  // the cursor locks: what came before and the warp after are dropped
  move(300, -200);
  EXPECT_EQ(sampled(), (std::pair{0.0f, 0.0f}));
  // The first sample after settling does not end the drop: a jump that arrives one frame later is
  // ignored too, and motion counts again from the frame after that.
  move(-250, 180);
  EXPECT_EQ(sampled(), (std::pair{0.0f, 0.0f}));
  move(8, 4);
  EXPECT_EQ(sampled(), (std::pair{2.0f, -1.0f}));
}

TEST(SdlInput, TheFirstFingerIsThePointerAndEveryFingerCounts) {
  SdlInput in({});
  in.setScreen(1000, 500, 1.0f);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // Finger places are fractions of the screen from the top left: 0.25 of 1000 is 250, and 0.2 of
  // 500 is 100 from the top, so 400 from the bottom.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.2f;
  in.handle(f);
  f.tfinger.fingerId = 8;
  f.tfinger.x = 0.9f;
  in.handle(f);
  input::SourceFrame frame;
  in.sample(frame);
  EXPECT_EQ(frame.touchCount, 2);
  EXPECT_TRUE(frame.pointerPressed);
  EXPECT_EQ(frame.pointerPosition.x, 250.0f);
  EXPECT_EQ(frame.pointerPosition.y, 400.0f);
  // With finger 7 lifted, finger 8 takes over as the pointer at 0.9 of 1000 = 900, without a new
  // event of its own.
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 7;
  in.handle(f);
  input::SourceFrame later;
  in.sample(later);
  EXPECT_EQ(later.touchCount, 1);
  EXPECT_EQ(later.pointerPosition.x, 900.0f);
}

TEST(SdlInput, ScancodesMapToThePlatformsKeys) {
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_A), Key::A);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_Z), Key::Z);
  // SDL numbers the digit scancodes 1 to 9 and then 0, so zero does not follow from the offset
  // that serves the others.
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_0), Key::Alpha0);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_9), Key::Alpha9);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_F12), Key::F12);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_LEFT), Key::LeftArrow);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_AC_BACK), Key::Escape);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
}

}  // namespace
}  // namespace bv::frontend
