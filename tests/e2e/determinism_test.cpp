// Fast headless runs repeat exactly: the same seed, data and store give the same trace and the
// same analytics events, whatever the machine's speed. Background work (the dependency check,
// the remote-configuration fetch) lands at the same frame each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FastRuns : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("bv_e2e_determinism_" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }

  std::string base(const fs::path& dir) {
    return std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT + "' --data-dir '" +
           dir.string() + "'";
  }
  // A player who accepted the consent on an earlier start, then a fast 12 s run.
  std::string run(const std::string& name, const std::string& seed) {
    fs::path dir = root / name;
    fs::create_directories(dir);
    EXPECT_EQ(std::system((base(dir) + " --seconds 0.1").c_str()), 0);
    EXPECT_EQ(std::system((base(dir) + " settings set IsConsentAccept 1").c_str()), 0);
    std::string command = base(dir) + " --seed " + seed + " --seconds 12 --log '" +
                          (dir / "trace.log").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return masked(read(dir / "trace.log")) + "\n--- analytics\n" +
           masked(read(dir / "analytics.jsonl"));
  }
  static std::string read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  // Wall-clock stamps differ between runs by nature.
  static std::string masked(const std::string& text) {
    static const std::regex stamp(R"re(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z?|"(time|timestamp)"\s*:\s*[0-9.]+)re");
    return std::regex_replace(text, stamp, "<time>");
  }
};

TEST_F(FastRuns, SameSeedSameTraceAndEventsWithTheServicesStarted) {
  const std::string first = run("a", "7");
  const std::string second = run("b", "7");
  EXPECT_EQ(first, second);
  // The check finished before its result was read: the services start, the fetch lands.
  EXPECT_EQ(first.find("Fire Base Not Ok To Use"), std::string::npos) << first;
  EXPECT_NE(first.find("RemoteConfig::Fetch completed successfully!"), std::string::npos) << first;
  EXPECT_NE(first.find("Scene loaded: scenes/menus.json"), std::string::npos) << first;
}

// The autopilot's puzzle level from the menus, twice with one seed: the same trace and events
// (the shuffle, every tap and panel at the same frame); another seed shuffles another board.
TEST_F(FastRuns, SameSeedSameAutopilotRun) {
  auto autopilot = [this](const std::string& name, const std::string& seed) {
    fs::path dir = root / name;
    fs::create_directories(dir);
    EXPECT_EQ(std::system((base(dir) + " --seconds 0.1").c_str()), 0);
    EXPECT_EQ(std::system((base(dir) + " settings set UnlockLevels0 3").c_str()), 0);
    std::string command = base(dir) + " --seed " + seed + " --autopilot 8:1 --log '" +
                          (dir / "trace.log").string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return masked(read(dir / "trace.log")) + "\n--- analytics\n" + masked(read(dir / "analytics.jsonl"));
  };
  const std::string first = autopilot("a", "11");
  EXPECT_EQ(first, autopilot("b", "11"));
  EXPECT_NE(first.find("Mode_8_Level_Completed_1"), std::string::npos) << first;
  EXPECT_NE(first, autopilot("c", "12"));
}

}  // namespace
