/*
 * Passes argument lists, without a program name, to parseCommandLine and checks the options that
 * come back, or the error text when nothing does. Parsed options then go to wantsWindow, which
 * also depends on the environment. The data folder search runs over a scratch tree under the temp
 * directory. That tree and the changed environment variables outlive a single check, so their
 * tests clean up as the last step.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace bv::app {
namespace {

// The largest accepted seed is 2^64 - 1; one more is refused instead of wrapping. The other
// refused texts are ones strtoull would take in whole or in part: it wraps "-1", skips the blank
// in " 3" and stops at the point in "1.5".
TEST(CommandLine, SeedIsAWholeNumberInRange) {
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t seed;
  };
  const Case cases[] = {{"0", true, 0},
                        {"42", true, 42},
                        {"18446744073709551615", true, 18446744073709551615ull},
                        {"18446744073709551616", false, 0},
                        {"-1", false, 0},
                        {"1.5", false, 0},
                        {"0x10", false, 0},
                        {" 3", false, 0},
                        {"", false, 0}};
  for (const Case& c : cases) {
    std::string error;
    auto options = parseCommandLine({"--seed", c.text}, error);
    EXPECT_EQ(options.has_value(), c.ok) << c.text;
    // A wrongly refused case has already failed above, so this only keeps the empty optional from
    // being read.
    if (options && c.ok) {
      EXPECT_EQ(options->seed, c.seed) << c.text;
    }
    if (!c.ok) {
      EXPECT_NE(error.find("--seed"), std::string::npos) << c.text;
    }
  }
  std::string error;
  EXPECT_EQ(parseCommandLine({}, error)->seed, Options{}.seed);
}

// The value is a mode, alone or followed by a colon and a level or "all". The last level depends
// on the mode: 8:200 passes and 8:201 does not, while mode 1 already stops short of 21.
TEST(CommandLine, AutopilotTakesAModeAndALevelOrAll) {
  struct Case {
    const char* text;
    bool ok;
    int mode;
    std::optional<int> level;
    bool all;
  };
  const Case cases[] = {{"1", true, 1, std::nullopt, false},
                        {"2:20", true, 2, 20, false},
                        {"8:200", true, 8, 200, false},
                        {"8:all", true, 8, std::nullopt, true},
                        {"4", true, 4, std::nullopt, false},
                        {"4:all", true, 4, std::nullopt, true},
                        {"1:21", false, 0, std::nullopt, false},
                        {"8:201", false, 0, std::nullopt, false},
                        {"1:0", false, 0, std::nullopt, false},
                        {"4:1", false, 0, std::nullopt, false},  // free mode has no level list
                        {"3", true, 3, std::nullopt, false},     // from the vehicle-levels list
                        {"6:all", true, 6, std::nullopt, true},
                        {"7:21", false, 0, std::nullopt, false},
                        {"9", false, 0, std::nullopt, false},
                        {"1:", false, 0, std::nullopt, false},
                        {"1:-2", false, 0, std::nullopt, false},
                        {"1:all:2", false, 0, std::nullopt, false},
                        {" 1", false, 0, std::nullopt, false},
                        {"", false, 0, std::nullopt, false}};
  for (const Case& c : cases) {
    std::string error;
    auto options = parseCommandLine({"--autopilot", c.text}, error);
    // ASSERT, since the accepted cases go on to dereference options.
    ASSERT_EQ(options.has_value(), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--autopilot"), std::string::npos) << c.text;
      continue;
    }
    ASSERT_TRUE(options->autopilot) << c.text;
    EXPECT_EQ(options->autopilot->mode, c.mode) << c.text;
    EXPECT_EQ(options->autopilot->level, c.level) << c.text;
    EXPECT_EQ(options->autopilot->all, c.all) << c.text;
    // The autopilot plays fast and headless unless a window is asked for.
    EXPECT_FALSE(wantsWindow(*options)) << c.text;
    // The vehicle modes' levels open from their own build list.
    EXPECT_EQ(options->buildList, c.mode == 3 || c.mode == 6 ? "build_vehicle_levels.json" : "build.json") << c.text;
  }
  {
    // A build list given by hand wins over the one the mode would choose, which for mode 5 is
    // build.json.
    std::string error;
    EXPECT_EQ(parseCommandLine({"--build-list", "mine.json", "--autopilot", "5"}, error)->buildList, "mine.json");
    // An absolute path, one that climbs out with "..", and an empty name are all refused.
    for (const char* outside : {"/etc/build.json", "../build.json", ""}) {
      EXPECT_FALSE(parseCommandLine({"--build-list", outside}, error)) << outside;
      EXPECT_NE(error.find("--build-list"), std::string::npos) << outside;
    }
  }
  std::string error;
  EXPECT_FALSE(parseCommandLine({"--autopilot"}, error));
  // A pilot and a script cannot be combined; the error has to name --script.
  EXPECT_FALSE(parseCommandLine({"--autopilot", "1", "--script", "x.script"}, error));
  EXPECT_NE(error.find("--script"), std::string::npos);
  EXPECT_TRUE(parseCommandLine({"--autopilot", "1", "--window"}, error)->window.value_or(false));
}

TEST(CommandLine, DataIsFoundBesideAboveOrWhereInstalled) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("bv_data_root_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto makeData = [](const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "build.json") << "{}";
  };
  makeData(root / "checkout" / "data");
  makeData(root / "prefix" / "share" / "brumvale" / "data");
  fs::create_directories(root / "nowhere" / "bin");
  // The executables are never created, only their paths are given. From build/release the search
  // climbs two folders to checkout and finds data there; from prefix/bin it finds
  // ../share/brumvale/data.
  EXPECT_EQ(findDataRoot(root / "checkout" / "build" / "release" / "brumvale"), root / "checkout" / "data");
  EXPECT_EQ(findDataRoot(root / "prefix" / "bin" / "brumvale"), root / "prefix" / "share" / "brumvale" / "data");
  EXPECT_EQ(findDataRoot(root / "nowhere" / "bin" / "brumvale"), std::nullopt);
  // The candidates include folders that do not exist, so a failed search can still tell where it
  // looked.
  const auto looked = dataRootCandidates(root / "nowhere" / "bin" / "brumvale");
  EXPECT_NE(std::find(looked.begin(), looked.end(), root / "nowhere" / "share" / "brumvale" / "data"),
            looked.end());
  fs::remove_all(root);
}

// With no flags a display is enough to open the window; a script, a time limit or --headless keeps
// it shut. --window and --screenshot ask for it even with no display set.
TEST(CommandLine, TheWindowOpensWhenAskedOrForAPersonsRunOnADisplay) {
  struct Case {
    std::vector<std::string> args;
    const char* display;  // DISPLAY, or null for none
    bool window;
  };
  const Case cases[] = {{{}, ":0", true},
                        {{}, nullptr, false},
                        {{"--script", "a.script"}, ":0", false},
                        {{"--seconds", "3"}, ":0", false},
                        {{"--headless"}, ":0", false},
                        {{"--window"}, nullptr, true},
                        {{"--window", "--script", "a.script"}, ":0", true},
                        {{"--screenshot", "out.png", "--seconds", "1"}, nullptr, true}};
  const char* displayBefore = std::getenv("DISPLAY");
  // Copied, because the setenv and unsetenv calls below may invalidate the pointer getenv
  // returned.
  std::string saved = displayBefore ? displayBefore : "";
  const char* waylandBefore = std::getenv("WAYLAND_DISPLAY");
  std::string savedWayland = waylandBefore ? waylandBefore : "";
  // Cleared so that the DISPLAY column alone describes the display in each case.
  unsetenv("WAYLAND_DISPLAY");
  for (const Case& c : cases) {
    if (c.display) {
      setenv("DISPLAY", c.display, 1);
    } else {
      // An earlier case may have left ":0" set.
      unsetenv("DISPLAY");
    }
    std::string error;
    auto options = parseCommandLine(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(wantsWindow(*options), c.window) << (c.args.empty() ? "(none)" : c.args[0]);
  }
  if (displayBefore) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");
  if (waylandBefore) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(CommandLine, WindowSizeAndScreenshotAreChecked) {
  std::string error;
  auto options = parseCommandLine({"--window-size", "800x480"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->windowWidth, 800);
  EXPECT_EQ(options->windowHeight, 480);
  // "8x480" and "800x99999" are well formed and fail on range; the rest fail on form. "0x320x480"
  // catches a parser that accepts hex, where 0x320 is 800.
  for (const char* bad : {"800", "800x", "x480", "800x480x", "8x480", "800x99999", "-800x480", "800 x 480",
                          " 800x480", "+800x480", "800x+480", "0x320x480", "800x480 "}) {
    EXPECT_FALSE(parseCommandLine({"--window-size", bad}, error)) << bad;
    EXPECT_NE(error.find("--window-size"), std::string::npos);
  }
  // A screenshot needs the window that --headless rules out.
  EXPECT_FALSE(parseCommandLine({"--headless", "--screenshot", "a.png"}, error));
  EXPECT_NE(error.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace bv::app
