// The daily reward dialog of the shipped menu scene: the streak over days, gaps and claims.
#include "menus/daily_reward.h"
#include "menus_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kDialog = "Canvas/DailyReward/Dialog";
constexpr std::time_t kHour = 60 * 60;

class DailyRewardTest : public MenusTest {
 protected:
  // Opens the menus (the check runs when the scene starts) and claims when the dialog shows.
  bool visit(bool claim = true) {
    loadMenus();
    if (!shown(kDialog)) return false;
    if (claim) {
      tapButton(std::string(kDialog) + "/Claim");
      rt().advance(1.1);
    }
    return true;
  }
  int offeredDay() { return component<menus::DailyReward>("Canvas/DailyReward").dayCount; }
  int coins() { return settings().getInt("Coins", -1); }
};

TEST_F(DailyRewardTest, FirstRunOffersDayZeroAndOneClaimPaysOnce) {
  loadMenus();
  ASSERT_TRUE(shown(kDialog));
  EXPECT_EQ(offeredDay(), 0);
  EXPECT_TRUE(canTap(std::string(kDialog) + "/Days/Day1"));
  EXPECT_FALSE(canTap(std::string(kDialog) + "/Days/Day2"));
  EXPECT_TRUE(shown(std::string(kDialog) + "/Days/Day1/Today"));  // the day to claim is marked
  EXPECT_FALSE(shown(std::string(kDialog) + "/Days/Day2/Today"));
  tapButton(std::string(kDialog) + "/Claim");
  tapButton(std::string(kDialog) + "/Claim");  // again, before the dialog closes
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(settings().getInt("continuesDaysPlaying", -1), 1);
  EXPECT_TRUE(shown(std::string(kDialog) + "/Confetti"));
  rt().advance(1.1);
  EXPECT_FALSE(shown(kDialog));
}

TEST_F(DailyRewardTest, NextDayContinuesTheStreakSameDayShowsNothingAndAGapRestartsIt) {
  ASSERT_TRUE(visit());
  moveClock(23 * kHour);
  EXPECT_FALSE(visit()) << "less than a day later";
  moveClock(2 * kHour);  // 25 h after the claim
  ASSERT_TRUE(visit());
  EXPECT_EQ(coins(), 100 + 200);
  EXPECT_EQ(settings().getInt("continuesDaysPlaying", -1), 2);

  moveClock(49 * kHour);
  ASSERT_TRUE(visit(false));
  EXPECT_EQ(offeredDay(), 0);
  EXPECT_EQ(settings().getInt("continuesDaysPlaying", -1), 0);
}

TEST_F(DailyRewardTest, ClockMovedBackByMoreThanADayStillCounts) {
  ASSERT_TRUE(visit());
  moveClock(-26 * kHour);
  ASSERT_TRUE(visit(false));
  EXPECT_EQ(offeredDay(), 1);
}

TEST_F(DailyRewardTest, StreakAtOrPastTheLastButtonStartsAgainAtDayZero) {
  for (int stored : {6, 7, 40}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(visit());
    settings().setInt("continuesDaysPlaying", stored);  // seven buttons: 6 is the last day
    moveClock(25 * kHour);
    ASSERT_TRUE(visit(false));
    EXPECT_EQ(offeredDay(), 0);
    tapButton(std::string(kDialog) + "/Claim");
    rt().advance(1.1);
    EXPECT_EQ(settings().getInt("continuesDaysPlaying", -1), 1);
    moveClock(25 * kHour);
  }
}

TEST_F(DailyRewardTest, DialogClosedUnclaimedOffersDayZeroNextTime) {
  ASSERT_TRUE(visit(false));
  tapButton(std::string(kDialog) + "/Close");
  EXPECT_FALSE(settings().hasKey("olddateyear"));  // nothing claimed, no date stored
  // Zeros, as an older build stored for a claim that never happened: not a date, day 0.
  for (const char* key : {"olddateyear", "olddatemonth", "olddateday", "olddatehour", "olddateminit", "olddatesec"}) {
    settings().setInt(key, 0);
  }
  moveClock(kHour);
  ASSERT_TRUE(visit(false));
  EXPECT_EQ(offeredDay(), 0);
  EXPECT_EQ(rt().log().errorCount(), 0u) << errors();
}

// Counters and date parts at the 32-bit limits (an edited store, or a scene's day reward):
// sums stop at the ends of each key's range instead of wrapping, and an impossible date
// reads as the nearest valid one.
TEST_F(DailyRewardTest, StoredValuesAtTheLimitsStopAtTheirRange) {
  constexpr int kMax = 2147483647;
  constexpr int kMin = -2147483647 - 1;
  struct Case {
    int coins, streak, year;
    int expectCoins, expectStreak;
  };
  for (const Case& c : {Case{2147483600, kMax, kMin, kMax, kMax}, Case{-500, -3, kMax, 100, 1},
                        Case{kMin, kMin, 2030, 100, 1}}) {
    SCOPED_TRACE(c.coins);
    settings().setInt("Coins", c.coins);
    settings().setInt("continuesDaysPlaying", c.streak);
    settings().setInt("isFirstTime1", 0);  // a first visit: the streak is not checked, only added to
    ASSERT_TRUE(visit());
    EXPECT_EQ(coins(), c.expectCoins);
    EXPECT_EQ(settings().getInt("continuesDaysPlaying", -1), c.expectStreak);
    settings().setInt("olddateyear", c.year);
    settings().setInt("olddatemonth", kMax);
    moveClock(25 * kHour);
    visit(false);  // reads the damaged date
    EXPECT_EQ(rt().log().errorCount(), 0u) << errors();
    EXPECT_TRUE(rt().log().contains("settings: olddatemonth = 2147483647 is outside 1..12; read as 12"));
  }
}

}  // namespace
}  // namespace bv::test
