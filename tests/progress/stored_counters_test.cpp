/*
 * Runs a table of stored values through a counter's read and then its add, checking both against
 * the range the key has. Each row gets its own runtime, so log lines and stored values of one row
 * do not reach the next, and the log is inspected between the read and the add.
 */
#include "progress/stored_counters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"

namespace bv::progress {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(StoredCounters, SumsStopAtTheKeysRangeAndOutOfRangeValuesReadAsTheNearestEnd) {
  struct Case {
    const char* key;
    // Empty means nothing is written under the key, so the read gives `absent`.
    std::optional<std::int32_t> stored;
    std::int32_t absent, amount;
    std::int32_t read, sum;
    bool traced;
  };
  const Case cases[] = {
      {"Coins", 2147483600, 0, 100, 2147483600, kMax, false},
      {"Coins", kMax, 0, kMax, kMax, kMax, false},
      {"Coins", -5, 0, 10, 0, 10, true},
      {"Coins", 50, 0, kMin, 50, 0, false},  // a negative reward takes the balance to 0, not below
      {"continuesDaysPlaying", kMax, 0, 1, kMax, kMax, false},
      {"Badge0", kMin, 0, 1, 0, 1, true},
      {"Badge2", std::nullopt, 0, 1, 0, 1, false},
      {"UnlockLevels3", kMin, 1, 1, 1, 2, true},
      {"UnlockLevels3", std::nullopt, 1, 1, 1, 2, false},
      {"olddatemonth", 13, 0, 0, 12, 12, true},
      {"olddateyear1", kMin, 0, 0, 1970, 1970, true},
      {"olddatesec", 59, 0, 1, 59, 59, false},
      {"Ammo", kMin, 0, -1, kMin, kMin, false},  // a key without a range spans int32 and saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
    Runtime rt;
    auto& settings = rt.service<storage::Settings>();
    if (c.stored) settings.setInt(c.key, *c.stored);
    EXPECT_EQ(readCounter(rt, c.key, c.absent), c.read);
    EXPECT_EQ(rt.log().contains(std::string("settings: ") + c.key + " = "), c.traced);
    // The add starts from the corrected value, not the stored one: Coins at -5 reads 0, and adding
    // 10 gives 10 rather than 5.
    EXPECT_EQ(addToCounter(rt, c.key, c.amount, c.absent), c.sum);
    // -7 is no row's sum, so a sum that was not stored cannot pass.
    EXPECT_EQ(settings.getInt(c.key, -7), c.sum);
  }
}

}  // namespace
}  // namespace bv::progress
