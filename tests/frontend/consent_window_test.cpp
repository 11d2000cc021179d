// The real start-up scene in a window: what a person sees of the consent dialog, and a mouse
// click on its Yes button, pushed through SDL's event queue, moving the game on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_setup.h"
#include "frontend/frontend.h"
#include "frontend/window_fixture.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace bv::frontend {
namespace {

using testing::rgbAt;
namespace fs = std::filesystem;

// Starts the game at scene 0 on a data folder of its own and opens a window on that runtime. Tests
// then alternate between runUntil, which advances the game, and pushMouse, which queues input for
// the next pump.
class ConsentWindowTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("bv_frontend_consent_" + std::to_string(::getpid()));
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<Frontend> frontend;

  void SetUp() override {
    // Skipping returns from SetUp and the test body is not run, but TearDown still is. The runtime
    // is then null, hence the check there.
    BV_NEED_DISPLAY();
    // Process ids get reused, so a folder left by an earlier run could otherwise bring its saved
    // state into this one.
    fs::remove_all(dir);
    app::Options options;
    options.dataRoot = BV_DATA_ROOT;
    options.dataDir = dir;
    options.quiet = true;
    runtime = app::makeGameRuntime(options);
    ASSERT_TRUE(runtime);
    ASSERT_TRUE(runtime->loadSceneNow(0));
    std::string error;
    FrontendOptions window;
    window.audio = false;
    frontend = Frontend::open(*runtime, window, error);
    ASSERT_TRUE(frontend) << error;
  }
  void TearDown() override {
    // The window was opened on the runtime, so it goes first; the data folder is removed after
    // both are gone.
    frontend.reset();
    if (runtime) runtime->quit();
    runtime.reset();
    fs::remove_all(dir);
  }

  // Frames as the windowed player runs them, until `done` or the limit.
  template <class F>
  bool runUntil(F&& done, int frames = 1200) {
    // Events are pumped before the tick, so queued input is taken in ahead of the frame that
    // should react to it. Drawing happens on frames 0, 10, 20 and so on, while the game ticks on
    // all of them.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      frontend->pumpEvents();
      runtime->tick(runtime->frameInterval());
      if (i % 10 == 0) frontend->drawFrame();
    }
    // The last tick may have met the condition after the loop's final check.
    return done();
  }

  // Takes window units, as toWindowUnits returns them, not the pixels of a UI rect. Motion and
  // button events use different members of the SDL_Event union, so the position must be written to
  // the one that matches the type.
  void pushMouse(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = frontend->windowId();
      e.motion.x = static_cast<Sint32>(at.x);
      e.motion.y = static_cast<Sint32>(at.y);
    } else {
      e.button.windowID = frontend->windowId();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

TEST_F(ConsentWindowTest, TheDialogIsDrawnReadablyAndAClickOnYesMovesOnToTheMenus) {
  GameObject* dialog = nullptr;
  ASSERT_TRUE(runUntil([&] {
    dialog = runtime->find("Canvas/ConsentHandler/Dialog");
    return dialog != nullptr;
  })) << "the consent dialog never showed";
  GameObject* yes = runtime->find("Canvas/ConsentHandler/Dialog/Yes");
  GameObject* label = runtime->find("Canvas/ConsentHandler/Dialog/Yes/Text");
  ASSERT_TRUE(yes && label);

  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("consent_dialog.png")), "");
  const UiElement* button = elementOf(frontend->ui(), *yes);
  ASSERT_TRUE(button);
  Rect r = button->rect;
  // The button's own colour near its left edge, half-way up (its corners are rounded).
  Color c = yes->getComponent<ui::Image>()->color;
  auto corner = rgbAt(shot, static_cast<int>(r.x + 6), shot.height - 1 - static_cast<int>(r.y + r.height / 2));
  EXPECT_NEAR(corner.r, c.r * 255.0f, 6.0f);
  EXPECT_NEAR(corner.g, c.g * 255.0f, 6.0f);
  EXPECT_NEAR(corner.b, c.b * 255.0f, 6.0f);
  // Letters: pixels inside the label's box that stand out from the button clearly.
  int letters = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      auto p = rgbAt(shot, x, shot.height - 1 - y);
      if (std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) > 200) ++letters;
    }
  }
  EXPECT_GT(letters, 100) << "no readable text on the Yes button";

  // A person's click: the pointer moves there, goes down and comes up.
  Vector2 at = frontend->toWindowUnits(r.center());
  pushMouse(SDL_MOUSEMOTION, at);
  pushMouse(SDL_MOUSEBUTTONDOWN, at);
  pushMouse(SDL_MOUSEBUTTONUP, at);
  EXPECT_TRUE(runUntil([&] { return runtime->activeScene().buildIndex == 1; }, 3000))
      << "the menus did not load after the click";
  ASSERT_EQ(writePng(frontend->capture(), testing::shotPath("after_consent.png")), "");
}

TEST_F(ConsentWindowTest, AClickBesideTheButtonsDoesNothing) {
  ASSERT_TRUE(runUntil([&] { return runtime->find("Canvas/ConsentHandler/Dialog") != nullptr; }));
  // runUntil stops as soon as the dialog exists, which can be between two drawn frames, so one
  // frame with the dialog in it is drawn before the click.
  frontend->capture();
  Vector2 at = frontend->toWindowUnits({5.0f, 5.0f});  // the bottom-left corner, off the dialog
  pushMouse(SDL_MOUSEBUTTONDOWN, at);
  pushMouse(SDL_MOUSEBUTTONUP, at);
  // The condition is never met, so all 60 frames run and give a wrong reaction time to show. The
  // result is of no interest.
  runUntil([] { return false; }, 60);
  EXPECT_TRUE(runtime->find("Canvas/ConsentHandler/Dialog"));
  EXPECT_EQ(runtime->activeScene().buildIndex, 0);
}

// With no display, SDL's own choice (it falls back to a driver that shows nothing) and a
// named display driver are both refused; only SDL_VIDEODRIVER=offscreen asks for no display.
TEST(WindowedPlayer, WindowWithoutADisplayIsAClearErrorWithStatusTwo) {
  for (const char* driver : {"-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
    SCOPED_TRACE(driver);
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + driver + " " + BV_BRUMVALE +
                          " --window --quiet --seconds 1 --data-root '" + BV_DATA_ROOT + "' --data-dir '" +
                          (fs::temp_directory_path() / "bv_frontend_nodisplay").string() + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out)) text += buffer;
    int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << text;
    EXPECT_NE(text.find("brumvale: cannot open a window: no display"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace bv::frontend

namespace bv::frontend {
namespace {

namespace fs = std::filesystem;

// The player itself in a window, driven by a script that takes a screenshot on the way.
TEST(WindowedPlayer, TheScriptCommandScreenshotWritesWhatTheWindowShows) {
  BV_NEED_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("bv_frontend_script_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path shot = dir / "dialog.png";
  {
    std::ofstream script(dir / "shot.script");
    script << "until-active Canvas/ConsentHandler/Dialog\n"
           << "screenshot " << shot.string() << "\n";
  }
  std::string command = std::string(BV_BRUMVALE) + " --window --window-size 640x360 --quiet --data-root '" +
                        BV_DATA_ROOT + "' --data-dir '" + (dir / "data").string() + "' --script '" +
                        (dir / "shot.script").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto picture = render::Texture();
  picture.file = shot.filename().string();
  ASSERT_EQ(picture.afterLoad(dir), "");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 360);
  // The dialog's colour (the style's panel, #1d2a3d) at its left edge, beside the message.
  std::uint32_t middle = picture.texel(132, 180);
  EXPECT_NEAR(static_cast<int>(middle >> 24), 0x1d, 6);
  EXPECT_NEAR(static_cast<int>((middle >> 8) & 255), 0x3d, 6);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv::frontend
