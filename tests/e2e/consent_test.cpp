// Consent across starts of the real player: accepted once is remembered, refused is asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every test here launches the real player twice through the shell on one data folder, named after
// the process id and emptied in SetUp, so that the second script starts from whatever the first
// one saved.
class ConsentRuns : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("bv_e2e_consent_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int play(const std::string& script) {
    std::string command = std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT + "' --data-dir '" +
                          dir.string() + "' --script '" + BV_E2E_DIR + "/" + script + "'";
    return std::system(command.c_str());
  }
};

TEST_F(ConsentRuns, AcceptedOnceNoDialogOnTheNextStart) {
  ASSERT_EQ(play("first_start_consent.script"), 0);
  // The second script runs on the same folder, which play() leaves untouched, so the saved answer
  // is still there.
  EXPECT_EQ(play("scripts/second_start.script"), 0);
}

TEST_F(ConsentRuns, RefusedIsAskedAgainAndAdsAreNonPersonalised) {
  ASSERT_EQ(play("scripts/refuse.script"), 0);
  EXPECT_EQ(play("scripts/dialog_again.script"), 0);
}

}  // namespace
