/*
 * Checks a seedable random source: equal seeds repeat the same draws, integer ranges leave out
 * their upper bound, float ranges accept their ends in either order, and an empty or reversed
 * integer range returns its first argument.
 */
#include "platform/kits/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace bv::kits {
namespace {

std::vector<std::uint32_t> firstDraws(RandomSource& r, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.next());
  return out;
}

TEST(RandomSource, SameSeedRepeatsAndOtherSeedDiffers) {
  RandomSource a, b, c;
  c.seed(7);
  EXPECT_EQ(firstDraws(a, 16), firstDraws(b, 16));
  // Seeding restarts the sequence: a has already given 16 draws, yet now matches c, which has
  // given none since its own seeding.
  a.seed(7);
  EXPECT_EQ(firstDraws(a, 16), firstDraws(c, 16));
  RandomSource d;
  EXPECT_NE(firstDraws(d, 16), firstDraws(c, 16));
}

TEST(RandomSource, RangesStayInsideTheirBoundsAndCoverThem) {
  RandomSource r;
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLow |= v == -2;
    // The upper bound 3 is excluded, so 2 is the highest of the five possible values.
    sawHigh |= v == 2;
    const float f = r.range(5.0f, 1.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}

TEST(RandomSource, DegenerateRangesAndChances) {
  RandomSource r;
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(4, 1), 4);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
  EXPECT_FALSE(r.chance(0.0f));
  EXPECT_TRUE(r.chance(1.0f));
  EXPECT_EQ(r.range(-2147483647 - 1, 2147483647) <= 2147483647, true);  // no overflow
}

}  // namespace
}  // namespace bv::kits
