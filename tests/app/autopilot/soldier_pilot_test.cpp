// The pilot of modes 1 and 2 wins every level, playing through the input layer only: it
// rides the ridden missions on the level's vehicle and fights the rest on foot.
// Each level is launched as the menus launch it and played until a level-end panel shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autopilot/level_play.h"

namespace bv {
namespace {

// Both numbers count from 1 and go unchanged into the game manager and the test's name.
struct LevelCase {
  int mode;
  int level;
};

// The fixture is empty because `playLevel` builds a fresh runtime for each case, so no state
// passes between levels.
class SoldierPilotTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SoldierPilotTest, WinsTheLevel) {
  const LevelCase& c = GetParam();
  // The longest time limit of any level, and more.
  const double limit = std::getenv("BV_PILOT_LIMIT") ? std::atof(std::getenv("BV_PILOT_LIMIT")) : 420.0;
  test::LevelOutcome outcome = test::playLevel(c.mode, c.level, true, limit);
  EXPECT_TRUE(outcome.won) << "mode " << c.mode << " level " << c.level << ": " << outcome.why
                           << " (" << outcome.cause << ") after " << outcome.seconds << " s";
  std::printf("mode %d level %d: %s in %.1f s of game time, %s, health %.0f of %.0f\n", c.mode,
              c.level, outcome.won ? "won" : "lost", outcome.seconds, outcome.how.c_str(),
              outcome.healthLeft, outcome.healthAtStart);
  // Checkpoint runs, chases and escorts are ridden on the level's vehicle; the other levels
  // are fought on foot.
  if (outcome.won) {
    EXPECT_EQ(outcome.how, outcome.ridden ? (c.mode == 1 ? "by bike" : "by car") : "on foot")
        << "mode " << c.mode << " level " << c.level;
  }
}

// Two modes of 20 levels give 40 cases, each a test of its own, so one lost level doesn't hide the
// results of the rest.
std::vector<LevelCase> allLevels() {
  std::vector<LevelCase> cases;
  for (int mode : {1, 2}) {
    for (int level = 1; level <= 20; ++level) cases.push_back({mode, level});
  }
  return cases;
}

// The generator names a case like "Mode2Level7", which can be picked out with a test filter.
// GoogleTest wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SoldierPilotTest, ::testing::ValuesIn(allLevels()),
                         [](const auto& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace bv
