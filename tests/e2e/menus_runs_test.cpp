// The menus played by the real player from scene 0, one script per run (tests/e2e/menus/), on
// an installation that went through its first start (install.script), with progress prepared
// through `brumvale settings set` and runs that follow each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class MenusRuns : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("bv_e2e_menus_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(play("install.script"), 0);  // first-run defaults written, consent given
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string base() const { return std::string(BV_BRUMVALE) + " --data-dir '" + dir.string() + "'"; }
  void set(const std::string& key, int value) {
    ASSERT_EQ(std::system((base() + " settings set " + key + " " + std::to_string(value)).c_str()), 0);
  }
  // Whether the installation's store holds the key (`settings get` fails on a missing one).
  bool has(const std::string& key) {
    return std::system((base() + " settings get " + key + " >/dev/null 2>&1").c_str()) == 0;
  }
  int play(const std::string& script) {
    std::string command = base() + " --quiet --data-root '" + BV_DATA_ROOT + "' --script '" + BV_E2E_DIR +
                          "/menus/" + script + "'";
    return std::system(command.c_str());
  }
};

TEST_F(MenusRuns, FromTheMainMenuToALevelOfModeOneWithTheChosenItems) {
  set("Bikes1", 1);
  set("Player1", 1);
  EXPECT_EQ(play("play_mode1.script"), 0);
}

TEST_F(MenusRuns, TheGaragesBikeIsRiddenAwayFromTheStartOfLevelOne) {
  EXPECT_EQ(play("ride_mode1.script"), 0);
}

TEST_F(MenusRuns, WatchedRewardedAdUnlocksAVehicleAndAClosedOneDoesNot) {
  EXPECT_EQ(play("rewarded_unlock.script"), 0);
  EXPECT_FALSE(has("Bikes2")) << "bike 3 was never asked for";
}

TEST_F(MenusRuns, PaintBoughtWithCoinsAndOneTooDear) {
  set("Coins", 2500);
  EXPECT_EQ(play("paint.script"), 0);
  EXPECT_FALSE(has("Bike1_textureno3"));
}

TEST_F(MenusRuns, DailyRewardOverConsecutiveDaysAndAfterAMissedOne) {
  ASSERT_EQ(play("daily_day1.script"), 0);
  ASSERT_EQ(play("daily_day2.script"), 0);
  EXPECT_EQ(play("daily_missed.script"), 0);
}

TEST_F(MenusRuns, RatingPromptLeadsToTheStorePageAndTheStarsToTheFeedbackMail) {
  EXPECT_EQ(play("rating.script"), 0);
}

TEST_F(MenusRuns, ModeFourOpensByProgress) {
  set("UnlockLevels1", 3);
  EXPECT_EQ(play("mode4_progress.script"), 0);
}

TEST_F(MenusRuns, ModeFourOpensAfterAQuarterOfAnHour) {
  EXPECT_EQ(play("mode4_timer.script"), 0);
}

}  // namespace
