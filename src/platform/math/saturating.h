#pragma once
// 32-bit integer arithmetic that stops at the type's limits instead of overflowing. Stored
// counters, designer values and script arguments can all be near the limits; a sum or a
// product of two of them is never undefined and never wraps to the other sign.

#include <cstdint>
#include <limits>

namespace bv {

constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

constexpr std::int32_t saturatingMul(std::int32_t a, std::int32_t b) {
  std::int32_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

}  // namespace bv
