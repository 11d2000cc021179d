#pragma once

// The integer keys the game adds to or scales: coins, the daily streak, the kill badges, the
// level progress and the parts of a stored date. Each has a range (docs/progress.md); a
// stored value outside it (an edited or damaged store) reads as the nearest end of the range,
// with a trace line, and a sum stops at the ends instead of overflowing.

#include <cstdint>
#include <string_view>

namespace bv {
class Runtime;
}

namespace bv::progress {

struct StoredRange {
  std::int32_t min;
  std::int32_t max;
};

// The range of a key; keys the game does not count with span all 32-bit values.
StoredRange storedRangeOf(std::string_view key);

// The key's value (absent: `absent`, taken as it is), clamped to its range.
std::int32_t readCounter(Runtime& runtime, std::string_view key, std::int32_t absent = 0);

// Adds `amount` to the key's value read as above and stores the sum, kept in the range.
// Returns the stored value.
std::int32_t addToCounter(Runtime& runtime, std::string_view key, std::int32_t amount, std::int32_t absent = 0);

}  // namespace bv::progress
