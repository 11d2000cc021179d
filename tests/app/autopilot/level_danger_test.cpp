// The on-foot levels fight back: a player who enters a level of modes 1 and 2 from level 3 on
// and touches nothing loses it, killed, out of time or outrun by a getaway car, well within
// the game-time limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/autopilot/level_play.h"

namespace bv {
namespace {

// Longer than any level's time limit: a level that does not end by then never would.
constexpr double kStandStillLimit = 300.0;

struct LevelCase {
  int mode;
  int level;
};

class LevelDangerTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelDangerTest, StandingStillLoses) {
  const LevelCase& c = GetParam();
  test::LevelOutcome outcome = test::playLevel(c.mode, c.level, false, kStandStillLimit);
  EXPECT_TRUE(outcome.lost) << "mode " << c.mode << " level " << c.level << ": "
                            << (outcome.won ? "won" : outcome.why) << " after "
                            << outcome.seconds << " s, health " << outcome.healthLeft;
  if (outcome.lost) {
    // A ridden chase left alone is lost when its getaway car gets away.
    EXPECT_TRUE(outcome.cause == "killed" || outcome.cause == "time" || outcome.cause == "got away")
        << outcome.cause;
  }
  std::printf("mode %d level %d standing still: %s (%s) in %.1f s of game time\n", c.mode,
              c.level, outcome.lost ? "lost" : "not lost", outcome.cause.c_str(), outcome.seconds);
}

std::vector<LevelCase> levelsFromThree() {
  std::vector<LevelCase> cases;
  for (int mode : {1, 2}) {
    for (int level = 3; level <= 20; ++level) cases.push_back({mode, level});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelDangerTest, ::testing::ValuesIn(levelsFromThree()),
                         [](const auto& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace bv
