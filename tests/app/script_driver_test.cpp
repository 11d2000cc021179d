#include "app/script_driver.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/core/runtime.h"

namespace bv::app {
namespace {

TEST(ScriptDriver, MalformedScriptsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 1\njump 3", "s.txt:2: unknown command 'jump'"},
      {"wait soon", "s.txt:1: expected a number in 'wait soon'"},
      {"click", "s.txt:1: wrong number of arguments for 'click'"},
      {"ad maybe", "s.txt:1: ad takes watch, close or fail"},
      {"expect colour red", "s.txt:1: expect takes"},
  };
  for (const Case& c : cases) {
    ScriptDriver driver;
    std::string error;
    EXPECT_FALSE(driver.load(c.text, "s.txt", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(ScriptDriver, WaitsExpectationsAndHooks) {
  Runtime runtime;
  GameObject& panel = runtime.createObject("Panel");
  runtime.createObject("Button", &panel.transform());
  std::vector<std::string> clicks;
  ScriptHooks hooks;
  hooks.click = [&](const std::string& path) {
    clicks.push_back(path);
    return std::string();
  };
  hooks.readKey = [](const std::string& key) -> std::optional<std::string> {
    if (key == "Coins") return "500";
    return std::nullopt;
  };
  ScriptDriver driver;
  std::string error;
  ASSERT_TRUE(driver.load("# comment\nwait 0.5\nclick Panel/Button\nexpect key Coins 500\n"
                          "expect active Panel/Button\nexpect key Coins 600\nframes 1\n",
                          "s.txt", error))
      << error;
  int frames = 0;
  while (!driver.finished() && frames < 100) {
    runtime.advanceFrames(1);
    driver.step(runtime, hooks);
    ++frames;
  }
  EXPECT_GE(runtime.time().realSeconds(), 0.5);
  EXPECT_EQ(clicks, std::vector<std::string>{"Panel/Button"});
  ASSERT_TRUE(driver.failed());
  EXPECT_EQ(driver.failure(), "s.txt:6: expect key Coins 600: expected Coins = 600, found 500");
}

TEST(ScriptDriver, UntilActiveTimesOutWithWhatItFound) {
  Runtime runtime;
  runtime.createObject("Dialog").setActive(false);
  ScriptDriver driver;
  std::string error;
  ASSERT_TRUE(driver.load("until-active Dialog 1\n", "s.txt", error));
  while (!driver.finished()) {
    runtime.advanceFrames(1);
    driver.step(runtime, {});
  }
  EXPECT_EQ(driver.failure(), "s.txt:1: until-active Dialog 1: timed out; found the object, inactive");
}

TEST(CommandLine, OptionsAndErrors) {
  std::string error;
  auto options = parseCommandLine({"--data-dir", "/tmp/d", "--seconds", "2.5", "--realtime"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
  EXPECT_TRUE(options->realtime);
  EXPECT_FALSE(parseCommandLine({"--seconds", "soon"}, error));
  EXPECT_EQ(error, "--seconds needs a number of seconds, not 'soon'");
  EXPECT_FALSE(parseCommandLine({"--frobnicate"}, error));
  auto settings = parseCommandLine({"settings", "get", "Coins"}, error);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->settingsCommand);
  EXPECT_EQ(settings->settingsArgs, (std::vector<std::string>{"get", "Coins"}));
}

}  // namespace
}  // namespace bv::app
