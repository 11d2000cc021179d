/*
 * Keeps the game's stored integers within fixed ranges, both when they are read and when they are
 * added to. A key is looked up in one table where the first match wins; readCounter clamps what
 * the store holds, and addToCounter builds on that reading and writes the result back. Nothing
 * here calls save() on the store.
 */
#include "progress/stored_counters.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/core/runtime.h"
#include "platform/math/saturating.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "progress/shared_keys.h"

namespace bv::progress {

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct PrefixRange {
  std::string_view prefix;
  bool exact;  // the whole key, not a prefix followed by an index or a suffix
  StoredRange range;
};

// Date parts: the moment keys "olddate" + part + suffix (menus/stored_moment.cpp).
constexpr std::array<PrefixRange, 10> kRanges = {{
    {GameConstant::coins, true, {0, kMax}},
    {"continuesDaysPlaying", true, {0, kMax}},
    {kBadge, false, {0, kMax}},
    {GameConstant::unlockLevels, false, {1, kMax}},
    {"olddateyear", false, {1970, 9999}},
    {"olddatemonth", false, {1, 12}},
    {"olddateday", false, {1, 31}},
    {"olddatehour", false, {0, 23}},
    {"olddateminit", false, {0, 59}},
    {"olddatesec", false, {0, 59}},
}};

}  // namespace

StoredRange storedRangeOf(std::string_view key) {
  for (const PrefixRange& entry : kRanges) {
    // "Badge3" matches the "Badge" prefix, but "Coins2" does not match the exact "Coins" and gets
    // the full 32-bit range.
    if (entry.exact ? key == entry.prefix : key.starts_with(entry.prefix)) return entry.range;
  }
  return {kMin, kMax};
}

std::int32_t readCounter(Runtime& runtime, std::string_view key, std::int32_t absent) {
  storage::Settings& settings = runtime.service<storage::Settings>();
  // An absent key skips the clamp, so `absent` may lie outside the range, such as 0 for
  // "UnlockLevels2".
  if (!settings.hasKey(key)) return absent;
  const std::int32_t stored = settings.getInt(key, absent);
  const StoredRange range = storedRangeOf(key);
  const std::int32_t value = std::clamp(stored, range.min, range.max);
  if (value != stored) {
    // The stored value is not corrected here, so the line is logged again on each read until the
    // key is rewritten.
    runtime.log().info("settings: " + std::string(key) + " = " + std::to_string(stored) + " is outside " +
                       std::to_string(range.min) + ".." + std::to_string(range.max) + "; read as " +
                       std::to_string(value));
  }
  return value;
}

std::int32_t addToCounter(Runtime& runtime, std::string_view key, std::int32_t amount, std::int32_t absent) {
  const StoredRange range = storedRangeOf(key);
  // The sum saturates before the clamp: Coins at 2147483647 plus 5 stays there, and 3 plus -10
  // gives -7, stored as 0.
  const std::int32_t sum = std::clamp(saturatingAdd(readCounter(runtime, key, absent), amount), range.min, range.max);
  runtime.service<storage::Settings>().setInt(key, sum);
  return sum;
}

}  // namespace bv::progress
