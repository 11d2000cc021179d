#include "app/script_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/tap_point.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/game_services.h"
#include "services/zelmix_interstatial_ad.h"

namespace bv::app {
namespace {

TEST(ScriptParser, MalformedScriptsNameTheLineBeforeAnythingRuns) {
  // The error member is a fragment searched for in the whole message, so entries that only quote
  // the rejected value leave the wording around it open.
  struct Case {
    const char* text;
    const char* error;
  };
  const std::string seconds = "seconds from 0 to 3600 (a decimal number)";
  const std::string frames = "a whole number from 0 to 1000000";
  // The numbers sit on different edges of the parser. 99999999999 overflows 32 bits and the longer
  // run of nines overflows 64; 4294967296 is 2^32, which would turn into scene 0 if it were cut to
  // 32 bits. 1e308 is a finite double, so only the upper limit stops it, while 1e39 fits a double
  // but not a float. In "axis Mouse X" the last word is taken as the value, so X is what gets
  // refused.
  const Case cases[] = {
      {"wait 1\njump 3", "s.txt:2: unknown command 'jump'"},
      {"click", "s.txt:1: wrong number of arguments for 'click'"},
      {"tap A B", "s.txt:1: wrong number of arguments for 'tap'"},
      {"ad maybe", "s.txt:1: ad takes watch, close or fail"},
      {"expect colour red", "s.txt:1: expect takes: scene N | active PATH | inactive PATH | absent PATH | "
                            "text PATH TEXT | timescale X | key KEY VALUE | log TEXT | "
                            "distance PATH PATH < METRES | distance PATH PATH > METRES"},
      {"expect distance A B <", "s.txt:1: expect takes"},
      {"expect distance A B = 3", "s.txt:1: 'expect distance' compares with < or >, not '='"},
      {"expect distance A B < -3", "s.txt:1: 'expect distance' takes metres as a decimal number from 0 up, not '-3'"},
      {"expect distance A B > nan", "not 'nan'"},
      {"expect text Label", "s.txt:1: expect takes"},
      {"expect absent A B", "s.txt:1: expect takes"},
      // Seconds: finite, not negative, plain decimals, under the cap.
      {"wait soon", "s.txt:1: 'wait' takes seconds from 0 to 3600 (a decimal number), not 'soon'"},
      {"wait nan", "not 'nan'"},
      {"wait inf", "not 'inf'"},
      {"wait 1e308", "not '1e308'"},
      {"wait 3600.5", "not '3600.5'"},
      {"wait -5", "not '-5'"},
      {"wait .5", "not '.5'"},
      {"wait 5.", "not '5.'"},
      {"wait-game nan", "s.txt:1: 'wait-game' takes seconds"},
      {"until-active Dialog nan", "s.txt:1: 'until-active' takes seconds from 0 to 3600 (a decimal number), not 'nan'"},
      // Counts: whole decimal numbers in range.
      {"frames 99999999999", "s.txt:1: 'frames' takes a whole number from 0 to 1000000, not '99999999999'"},
      {"frames 99999999999999999999999", "not '99999999999999999999999'"},
      {"frames 1e3", "not '1e3'"},
      {"frames 0x10", "not '0x10'"},
      {"frames 2.9", "not '2.9'"},
      {"frames -1", "not '-1'"},
      {"frames +3", "not '+3'"},
      {"expect scene 0.5", "s.txt:1: 'expect scene' takes a whole build index, not '0.5'"},
      {"expect scene nan", "not 'nan'"},
      {"expect scene 4294967296", "not '4294967296'"},
      {"expect timescale -1", "s.txt:1: 'expect timescale' takes a decimal number from 0 up, not '-1'"},
      {"expect timescale inf", "not 'inf'"},
      {"axis Horizontal 1e39", "s.txt:1: 'axis' takes a decimal number, not '1e39'"},
      {"axis Horizontal nan", "not 'nan'"},
      {"axis Mouse X", "s.txt:1: 'axis' takes a decimal number, not 'X'"},
      {"clock 1.5", "s.txt:1: 'clock' takes whole seconds from -3155760000 to 3155760000, not '1.5'"},
      {"clock 9223372036854775807", "not '9223372036854775807'"},
      {"clock --5", "not '--5'"},
  };
  for (const Case& c : cases) {
    // A new driver for each case, so a rejected script cannot affect the next one. The driver is
    // never stepped: load alone has to find the mistake, even when it follows a valid line, as
    // "jump" follows "wait 1".
    ScriptDriver driver;
    std::string error;
    EXPECT_FALSE(driver.load(c.text, "s.txt", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
  }
}

// The first line ends in a carriage return and a newline, so the return must not count as part of
// 0.25. The last wait has 401 digits after its point: such a long number must still be read, and
// it comes out as zero.
TEST(ScriptParser, ReadsNumbersAndFreeText) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(parseScript("wait 0.25\r\nframes 1000000\nclock -86400\naxis Horizontal -0.5\n"
                          "until-active Menu\nexpect timescale 0\nexpect text Canvas/Score  Score:  12 \n"
                          "expect log UI: click Play # a comment\nscreenshot end.png\naxis Mouse X  1\n"
                          "wait 0.0000001\nwait 0." + std::string(400, '0') + "1\n",
                          "s.txt", commands, error))
      << error;
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[3].text, "Horizontal");
  EXPECT_EQ(commands[9].text, "Mouse X");  // an axis name with a blank
  EXPECT_DOUBLE_EQ(commands[9].number, 1.0);
  EXPECT_DOUBLE_EQ(commands[10].number, 1e-7);
  EXPECT_DOUBLE_EQ(commands[11].number, 0.0);  // too small for a double, not out of range
  EXPECT_DOUBLE_EQ(commands[0].number, 0.25);
  EXPECT_EQ(commands[1].count, 1000000);
  EXPECT_EQ(commands[2].count, -86400);
  EXPECT_DOUBLE_EQ(commands[3].number, -0.5);
  // The script gives no seconds after until-active Menu, so the default limit is filled in.
  EXPECT_DOUBLE_EQ(commands[4].number, ScriptLimits::kDefaultUntilActiveSeconds);
  EXPECT_DOUBLE_EQ(commands[5].number, 0.0);
  // Free text loses the blanks at both ends but keeps the two in the middle. A comment after the
  // text, as in the log line checked next, is cut off along with the blank before it.
  EXPECT_EQ(commands[6].text, "Score:  12");
  EXPECT_EQ(commands[7].text, "UI: click Play");
  EXPECT_EQ(commands[8].line, 9);
}

TEST(ScriptParser, ScriptFilesMustBeSmallRegularFiles) {
  // The process id in the name keeps test runs that happen at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("bv_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string text;
  std::string error;
  EXPECT_FALSE(readScriptFile(dir, text, error));
  EXPECT_EQ(error, "cannot read script " + dir.string() + ": not a regular file");
  // A plain open of a fifo for reading blocks until something opens it for writing, and nothing
  // here does. If the file type were not checked first, the test would hang instead of failing.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(readScriptFile(dir / "fifo", text, error));  // refused, not waited on
  EXPECT_EQ(error, "cannot read script " + (dir / "fifo").string() + ": not a regular file");
  // This device never reaches an end of file, so reading until the end would not return.
  EXPECT_FALSE(readScriptFile("/dev/zero", text, error));
  // One byte over the limit. The content is nothing but comment signs, so size is the only ground
  // for refusal. The temporary stream closes at the end of the statement, so the bytes are in the
  // file before it is read.
  std::ofstream(dir / "big") << std::string(ScriptLimits::kMaxScriptBytes + 1, '#');
  EXPECT_FALSE(readScriptFile(dir / "big", text, error));
  EXPECT_EQ(error, "cannot read script " + (dir / "big").string() + ": larger than 1048576 bytes");
  std::ofstream(dir / "ok") << "wait 1\n";
  EXPECT_TRUE(readScriptFile(dir / "ok", text, error));
  EXPECT_EQ(text, "wait 1\n");
  std::filesystem::remove_all(dir);
}

// Runs a script to its end (or 3000 frames) and returns the failure, empty when it passed.
std::string runScript(Runtime& runtime, const std::string& script, const ScriptHooks& hooks = {}) {
  // Load errors get a "load: " prefix, so a script that was refused cannot be mistaken for one
  // that failed while running.
  ScriptDriver driver;
  std::string error;
  if (!driver.load(script, "s.txt", error)) return "load: " + error;
  // The frame advances before the driver steps, so each step sees the new time. The cap turns a
  // stuck script into a failed comparison instead of an endless loop, and it must outlast the
  // longest wait used below: 32 s in 3000 frames needs frames of about 11 ms or longer.
  for (int frame = 0; frame < 3000 && !driver.finished(); ++frame) {
    runtime.advanceFrames(1);
    driver.step(runtime, hooks);
  }
  return driver.finished() ? driver.failure() : "did not finish";
}

TEST(ScriptDriver, WaitsExpectationsAndHooks) {
  Runtime runtime;
  GameObject& panel = runtime.createObject("Panel");
  runtime.createObject("Button", &panel.transform());
  std::vector<std::string> calls;
  ScriptHooks hooks;
  // Hooks answer with an empty string for success and with the reason otherwise. The lambdas
  // capture the list of calls by reference, so it has to outlive each run that uses them.
  hooks.click = [&](const std::string& path) {
    calls.push_back("click " + path);
    return std::string();
  };
  hooks.clock = [&](std::int64_t seconds) {
    calls.push_back("clock " + std::to_string(seconds));
    return std::string();
  };
  // An absent value stands for a key that is not stored, which differs from a key holding empty
  // text.
  hooks.readKey = [](const std::string& key) -> std::optional<std::string> {
    if (key == "Coins") return "500";
    return std::nullopt;
  };
  EXPECT_EQ(runScript(runtime,
                      "# comment\nwait 0.5\nclick Panel/Button\nclock 86400\nexpect key Coins 500\n"
                      "expect active Panel/Button\nexpect key Coins 600\nframes 1\n",
                      hooks),
            "s.txt:7: expect key Coins 600: expected Coins = 600, found 500");
  EXPECT_GE(runtime.time().realSeconds(), 0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"click Panel/Button", "clock 86400"}));
  // No hooks are passed, so the screenshot has nobody to carry it out. That must be reported as a
  // failure, not skipped.
  EXPECT_EQ(runScript(runtime, "screenshot a.png"), "s.txt:1: screenshot a.png: no front end draws a screen to capture");
}

TEST(ScriptDriver, FramesCountsWholeFrames) {
  Runtime runtime;
  std::string error;
  ScriptDriver driver;
  // The loop below has no frame cap of its own, so it relies on this script coming to an end.
  ASSERT_TRUE(driver.load("frames 3\n", "s.txt", error));
  int frames = 0;
  while (!driver.finished()) {
    runtime.advanceFrames(1);
    ++frames;
    driver.step(runtime, {});
  }
  EXPECT_EQ(frames, 4);  // the frame the command started in, then three more
}

TEST(ScriptDriver, ObjectTextAndTimeScaleExpectations) {
  Runtime runtime;
  GameObject& score = runtime.createObject("Score");
  // The tags are part of the stored text. The table expects a match both with the tags written out
  // and with them left out, while a mismatch reports the stored form.
  score.addComponent<ui::Text>()->text = "<b>Score: 12</b>";
  runtime.createObject("Hidden").setActive(false);
  runtime.createObject("Plain");
  // The offsets 30 and 40 give a distance of exactly 50, so the case "< 50" shows that the
  // comparison is strict.
  runtime.findIncludingInactive("Hidden")->transform().setPosition({30.0f, 0.0f, 40.0f});
  // Game time stands still for the whole table, and the scripts must finish all the same.
  runtime.time().setTimeScale(0.0f);
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"expect text Score <b>Score: 12</b>", ""},
      {"expect text Score Score: 12", ""},  // what a reader sees
      {"expect text Score Score: 13", "s.txt:1: expect text Score Score: 13: expected text 'Score: 13', found '<b>Score: 12</b>'"},
      {"expect text Plain x", "s.txt:1: expect text Plain x: expected text 'x', found no Text component"},
      {"expect text Gone x", "s.txt:1: expect text Gone x: expected text 'x', found no such object"},
      {"expect absent Gone", ""},
      {"expect absent Hidden", "s.txt:1: expect absent Hidden: expected no such object, found the object, inactive"},
      {"expect active Hidden", "s.txt:1: expect active Hidden: expected active, found the object, inactive"},
      {"expect inactive Score", "s.txt:1: expect inactive Score: expected inactive, found the object, active"},
      {"expect timescale 0", ""},
      {"expect timescale 1", "s.txt:1: expect timescale 1: expected time scale 1, found 0"},
      // World positions, an inactive object included: Plain at the origin, Hidden 50 m off.
      {"expect distance Plain Hidden < 50.5", ""},
      {"expect distance Hidden Plain > 49.5", ""},
      {"expect distance Plain Hidden > 50.5",
       "s.txt:1: expect distance Plain Hidden > 50.5: expected a distance > 50.5 m, found 50 m"},
      {"expect distance Plain Hidden < 50",
       "s.txt:1: expect distance Plain Hidden < 50: expected a distance < 50 m, found 50 m"},
      {"expect distance Plain Gone < 1",
       "s.txt:1: expect distance Plain Gone < 1: expected two objects, found no object Gone"},
  };
  for (const Case& c : cases) EXPECT_EQ(runScript(runtime, c.script), c.failure) << c.script;
  // Score goes last because cases in the table read it, and the reference must not be used after
  // this.
  runtime.destroy(&score);
  EXPECT_EQ(runScript(runtime, "frames 1\nexpect absent Score"), "");
}

// The message has to tell an object that exists but is inactive from one that is missing, since
// the two point to different mistakes in a script.
TEST(ScriptDriver, UntilActiveTimesOutWithWhatItFound) {
  Runtime runtime;
  runtime.createObject("Dialog").setActive(false);
  EXPECT_EQ(runScript(runtime, "until-active Dialog 1\n"),
            "s.txt:1: until-active Dialog 1: timed out; found the object, inactive");
}

// Game time frozen (an interstitial holds the time scale at 0) never reaches the wait's end:
// the wait gives up after its seconds plus the grace of real time.
TEST(ScriptDriver, WaitGameGivesUpWhenGameTimeStandsStill) {
  Runtime runtime;
  runtime.time().setTimeScale(0.0f);
  // The limit is the 2 s asked for plus 30 s of grace, measured in real time because game time
  // would never reach it.
  EXPECT_EQ(runScript(runtime, "wait-game 2\n"),
            "s.txt:1: wait-game 2: timed out: game time did not pass in 32 s of real time (time scale 0)");
  EXPECT_NEAR(runtime.time().realSeconds(), 32.0, 0.1);
  // At half speed 2 s of game time take 4 s of real time, well inside the 32 s limit.
  runtime.time().setTimeScale(0.5f);
  EXPECT_EQ(runScript(runtime, "wait-game 2\n"), "");  // slow time still passes
}

TEST(TapPoint, TouchesUiBoxCentresAndProjectedObjects) {
  Runtime runtime;
  GameObject& canvas = runtime.createObject("Canvas");
  canvas.addComponent<ui::Canvas>();
  canvas.addComponent<ui::RectTransform>();
  GameObject& play = runtime.createObject("Play", &canvas.transform());
  auto* box = play.addComponent<ui::RectTransform>();
  // The pivot is the box's own bottom-right corner. On a screen 1920 wide the right edge lies at
  // 1920 - 20 = 1900 and the left at 1700, so the centre is at 1800; vertically the box runs from
  // 40 to 140, so the centre is at 90.
  box->anchorMin = box->anchorMax = {1.0f, 0.0f};  // bottom-right corner
  box->pivot = {1.0f, 0.0f};
  box->sizeDelta = {200.0f, 100.0f};
  box->anchoredPosition = {-20.0f, 40.0f};
  play.addComponent<ui::Image>();
  play.addComponent<ui::Button>();

  GameObject& eye = runtime.createObject("Camera");
  eye.setTag(render::Camera::kMainCameraTag);
  eye.addComponent<render::Camera>();
  // The camera looks along positive z, so Crate, left at the origin, projects to the middle of the
  // screen at (960, 540), while Behind lies 10 units at its back.
  eye.transform().setPosition({0.0f, 0.0f, -10.0f});
  runtime.createObject("Crate");
  runtime.createObject("Behind").transform().setPosition({0.0f, 0.0f, -20.0f});
  runtime.advanceFrames(1);

  auto& input = runtime.service<input::Input>();
  EXPECT_EQ(tapObject(runtime, "Canvas/Play"), "");
  EXPECT_TRUE(runtime.log().contains("Script: tap Canvas/Play at (1800, 90)"));
  EXPECT_TRUE(runtime.log().contains("UI: click Canvas/Play"));
  // The button's click is logged during the tap itself, but the press shows up in the input state
  // only once the next frame has begun.
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_FLOAT_EQ(input.mousePosition().x, 1800.0f);
  EXPECT_FLOAT_EQ(input.mousePosition().y, 90.0f);

  runtime.advanceFrames(1);
  EXPECT_EQ(tapObject(runtime, "Crate"), "");
  runtime.advanceFrames(1);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_NEAR(input.mousePosition().x, 960.0f, 1e-3f);
  EXPECT_NEAR(input.mousePosition().y, 540.0f, 1e-3f);

  EXPECT_EQ(tapObject(runtime, "Behind"), "the object is behind the camera");
  EXPECT_EQ(tapObject(runtime, "Nothing"), "no such object");
  // The right edge moves to 1920 + 500 = 2420, which puts the centre at 2320, past the screen's
  // edge.
  box->anchoredPosition = {500.0f, 0.0f};
  EXPECT_EQ(tapObject(runtime, "Canvas/Play"), "off the screen at (2320, 50)");
}

// A finger lands on what is on top: a panel over the button, or a button without any graphic
// to catch the tap, stops it with the cover's name, and nothing is pressed.
TEST(TapPoint, CoveredOrTransparentTargetsAreRefusedWithTheCoversName) {
  Runtime runtime;
  GameObject& canvas = runtime.createObject("Canvas");
  canvas.addComponent<ui::Canvas>();
  canvas.addComponent<ui::RectTransform>();
  GameObject& play = runtime.createObject("Play", &canvas.transform());
  play.addComponent<ui::RectTransform>()->sizeDelta = {200.0f, 100.0f};
  play.addComponent<ui::Image>();
  int presses = 0;
  play.addComponent<ui::Button>()->onClick.addListener([&] { ++presses; });
  GameObject& ghost = runtime.createObject("Ghost", &canvas.transform());
  ghost.addComponent<ui::RectTransform>()->anchoredPosition = {600.0f, 0.0f};
  ghost.addComponent<ui::Button>();
  // Created last under the canvas, so it lies on top. It is 400 wide around the centre and covers
  // x from 760 to 1160: all of Play, but not Ghost at 1560, whose refusal therefore comes from its
  // own lack of a graphic.
  GameObject& cover = runtime.createObject("Cover", &canvas.transform());
  cover.addComponent<ui::RectTransform>()->sizeDelta = {400.0f, 300.0f};
  auto* coverImage = cover.addComponent<ui::Image>();
  runtime.advanceFrames(1);

  EXPECT_EQ(tapObject(runtime, "Canvas/Play"), "Canvas/Play is covered by Canvas/Cover at (960, 540)");
  EXPECT_EQ(tapObject(runtime, "Canvas/Ghost"), "Canvas/Ghost is transparent to taps at (1560, 540)");
  EXPECT_EQ(presses, 0);
  // A cover that lets taps through (a picture that is not a raycast target) stops nothing.
  coverImage->raycastTarget = false;
  runtime.advanceFrames(1);
  EXPECT_EQ(tapObject(runtime, "Canvas/Play"), "");
  EXPECT_EQ(presses, 1);
}

// `ad watch | close | fail` meant for the ad on screen: an in-house interstitial is left
// through its close button; without one the choice waits for the next network ad.
TEST(ScriptHooks, AdAnswersAnInHouseInterstitialThroughItsCloseButton) {
  Runtime runtime;
  GameObject& holder = runtime.createObject("CpInterstitial");
  auto* slot = holder.addComponent<ZelmixInterstatialAd>();
  GameObject& ad = runtime.createObject("Ad", &holder.transform());
  slot->InterstatialAd = ad.addComponent<ui::RawImage>();
  GameObject& close = runtime.createObject("Close", &ad.transform());
  // The button closes the ad through the component, so the test sees the real closing code run,
  // not just a click.
  close.addComponent<ui::Button>()->onClick.addListener([slot] { slot->CloseAd(); });
  runtime.advanceFrames(1);
  ScriptHooks hooks = makeScriptHooks(runtime);

  EXPECT_EQ(hooks.ad("watch"), "");
  EXPECT_FALSE(ad.activeSelf());
  EXPECT_TRUE(runtime.log().contains("UI: click CpInterstitial/Ad/Close"));
  ads::SimulatedAdsSdk* sdk = runtime.service<GameServices>().simulatedAds();
  ASSERT_NE(sdk, nullptr);
  // Nothing is queued, so the answer was used up by the ad on screen and cannot also apply to a
  // later network ad.
  EXPECT_EQ(sdk->viewer().queuedCount(), 0u);
  // The in-house ad is gone by now, so the same hook has nothing to click and stores the choice in
  // the viewer.
  EXPECT_EQ(hooks.ad("close"), "");
  EXPECT_EQ(sdk->viewer().queuedCount(), 1u);
}

TEST(CommandLine, OptionsAndErrors) {
  std::string error;
  auto options = parseCommandLine({"--data-dir", "/tmp/d", "--seconds", "2.5", "--realtime"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
  EXPECT_TRUE(options->realtime);
  EXPECT_FALSE(parseCommandLine({"--seconds", "soon"}, error));
  EXPECT_EQ(error, "--seconds needs a decimal number of seconds from 0 to 31536000, not 'soon'");
  // The script's number rules: nothing that never ends or means something else.
  for (const char* bad : {"inf", "infinity", "1e309", "0x10", "0x1p3", " 1", "1 ", "+1", "-1", "nan", "31536001", ".5"}) {
    EXPECT_FALSE(parseCommandLine({"--seconds", bad}, error)) << bad;
  }
  // Both ends of the range, 0 and 31536000, are allowed; the list above refuses 31536001.
  for (const char* good : {"0", "10", "0.0000001", "31536000"}) {
    EXPECT_TRUE(parseCommandLine({"--seconds", good}, error)) << good << ": " << error;
  }
  EXPECT_FALSE(parseCommandLine({"--frobnicate"}, error));
  // With settings as the first word, the words after it are kept as they are, in order, for the
  // settings command.
  auto settings = parseCommandLine({"settings", "get", "Coins"}, error);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->settingsCommand);
  EXPECT_EQ(settings->settingsArgs, (std::vector<std::string>{"get", "Coins"}));
}

}  // namespace
}  // namespace bv::app
