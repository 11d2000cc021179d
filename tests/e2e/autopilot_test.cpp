// The autopilot's run of the real player: through the consent and the menus to a level, the
// level played and its end panels taken, the summary line and the exit status; the progress it
// leaves in the store and the analytics file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class AutopilotRuns : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("bv_e2e_autopilot_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string base() const { return std::string(BV_BRUMVALE) + " --data-dir '" + dir.string() + "'"; }
  // The first start of the installation (defaults written), then progress as given.
  void installWith(const std::string& key, int value) {
    ASSERT_EQ(std::system((base() + " --quiet --data-root '" + BV_DATA_ROOT + "' --seconds 0.1").c_str()), 0);
    ASSERT_EQ(std::system((base() + " settings set " + key + " " + std::to_string(value)).c_str()), 0);
  }
  // `brumvale --autopilot request`: the exit status, with its standard output in `out`.
  int autopilot(const std::string& request, std::string& out) {
    const fs::path file = dir / "out.txt";
    const std::string command = base() + " --quiet --data-root '" + BV_DATA_ROOT + "' --autopilot " + request +
                                " > '" + file.string() + "'";
    const int status = std::system(command.c_str());
    out = read(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string key(const std::string& name) {
    std::string value;
    if (FILE* pipe = ::popen((base() + " settings get " + name + " 2>/dev/null").c_str(), "r")) {
      char line[128];
      while (std::fgets(line, sizeof line, pipe)) value += line;
      ::pclose(pipe);
    }
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  static std::string read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
};

TEST_F(AutopilotRuns, PuzzleLevelOneIsWonFromTheMenus) {
  installWith("UnlockLevels0", 3);  // two levels of mode 1 won open the puzzle mode
  std::string out;
  EXPECT_EQ(autopilot("8:1", out), 0) << out;
  EXPECT_NE(out.find("autopilot: mode 8 level 1 won in "), std::string::npos) << out;
  EXPECT_NE(out.find(" s of game time"), std::string::npos) << out;
  EXPECT_EQ(key("UnlockLevels7"), "2");
  EXPECT_GE(std::stoi(key("Coins")), 500);
  const std::string analytics = read(dir / "analytics.jsonl");
  EXPECT_NE(analytics.find("Mode_8_Level_Completed_1"), std::string::npos) << analytics;
  EXPECT_EQ(analytics.find("Mode_8_Level_Failed_1"), std::string::npos) << analytics;
}

TEST_F(AutopilotRuns, WithoutALevelTheHighestOpenOneIsPlayed) {
  installWith("UnlockLevels7", 3);
  ASSERT_EQ(std::system((base() + " settings set UnlockLevels0 3").c_str()), 0);
  std::string out;
  EXPECT_EQ(autopilot("8", out), 0) << out;
  EXPECT_NE(out.find("autopilot: mode 8 level 3 won in "), std::string::npos) << out;
  EXPECT_EQ(key("UnlockLevels7"), "4");
}

TEST_F(AutopilotRuns, AClosedModeOrLevelIsSaidAndFailsTheRun) {
  installWith("UnlockLevels0", 1);
  std::string out;
  EXPECT_EQ(autopilot("8:1", out), 1);
  EXPECT_NE(out.find("autopilot: mode 8 level 1 not played: mode 8 is locked"), std::string::npos) << out;

  ASSERT_EQ(std::system((base() + " settings set UnlockLevels0 3").c_str()), 0);
  EXPECT_EQ(autopilot("8:5", out), 1);
  EXPECT_NE(out.find("autopilot: mode 8 level 5 not played: level 5 of mode 8 is not open "
                     "(the level list opens levels 1 to 1)"),
            std::string::npos)
      << out;
  EXPECT_EQ(key("UnlockLevels7"), "1");
}

// The on-foot modes from the menus: the first level won by the soldier pilot, the win and the
// watched reward ad paid, the next level opened, the level's start and completion sent.
struct SoldierRunCase {
  int mode;
  int mode1Progress;  // mode 2 opens once four levels of mode 1 are won
};

class SoldierAutopilotRuns : public AutopilotRuns, public ::testing::WithParamInterface<SoldierRunCase> {};

TEST_P(SoldierAutopilotRuns, FirstLevelIsWonFromTheMenus) {
  const SoldierRunCase& c = GetParam();
  const std::string mode = std::to_string(c.mode);
  installWith("UnlockLevels0", c.mode1Progress);
  std::string out;
  EXPECT_EQ(autopilot(mode + ":1", out), 0) << out;
  EXPECT_NE(out.find("autopilot: mode " + mode + " level 1 won in "), std::string::npos) << out;
  EXPECT_EQ(key("UnlockLevels" + std::to_string(c.mode - 1)), "2");
  EXPECT_GE(std::stoi(key("Coins")), 1000);
  const std::string analytics = read(dir / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"Mode_" + mode + "_Level_Started_1\""), std::string::npos) << analytics;
  EXPECT_NE(analytics.find("\"Mode_" + mode + "_Level_Completed_1\""), std::string::npos) << analytics;
  EXPECT_EQ(analytics.find("Mode_" + mode + "_Level_Failed_"), std::string::npos) << analytics;
}

INSTANTIATE_TEST_SUITE_P(OnFoot, SoldierAutopilotRuns,
                         ::testing::Values(SoldierRunCase{1, 1}, SoldierRunCase{2, 5}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

}  // namespace
