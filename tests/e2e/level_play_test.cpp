// A level played end to end by the real player: the gameplay scene opened straight after the
// start-up scene, won through its mission triggers, the reward ad watched, Next to level 2.
// The start-up scene sets the services up and then opens build index 1; this run's data
// folder lists the gameplay scene there, so the level starts without menu choices (from the
// scene's debug mode and level), as when the scene is opened directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class LevelPlayRun : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("bv_e2e_level_" + std::to_string(::getpid()));
  fs::path dataRoot = root / "data";
  fs::path dataDir = root / "player";

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(dataRoot);
    fs::create_directories(dataDir);
    for (const auto& entry : fs::directory_iterator(BV_DATA_ROOT)) {
      if (entry.path().filename() == "build.json") continue;
      fs::create_symlink(entry.path(), dataRoot / entry.path().filename());
    }
    std::ofstream(dataRoot / "build.json")
        << R"({"scenes": ["scenes/startup.json", "scenes/gameplay.json", "scenes/gameplay.json"]})";
  }
  void TearDown() override { fs::remove_all(root); }

  int play(const std::string& script) {
    std::string command = std::string(BV_BRUMVALE) + " --quiet --headless --data-root '" + dataRoot.string() +
                          "' --data-dir '" + dataDir.string() + "' --script '" + BV_E2E_DIR + "/" + script + "'";
    return std::system(command.c_str());
  }
  std::string analytics() {
    std::ifstream in(dataDir / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(LevelPlayRun, WinThroughTheTriggersWatchTheRewardAndGoOnToLevelTwo) {
  ASSERT_EQ(play("scripts/level_play.script"), 0);
  const std::string events = analytics();
  EXPECT_NE(events.find("\"Mode_1_Level_Started_1\""), std::string::npos);
  EXPECT_NE(events.find("\"Mode_1_Level_Completed_1\""), std::string::npos);
  EXPECT_EQ(events.find("Mode_1_Level_Failed_"), std::string::npos);
  EXPECT_NE(events.find("\"Mode_1_Level_Started_2\""), std::string::npos);
}

}  // namespace
