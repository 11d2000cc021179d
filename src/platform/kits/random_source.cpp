/*
 * Produces repeatable random numbers from one seed. The seed is expanded into four state words,
 * `next` advances them, and the other draws are built on it, so the same seed and the same order
 * of calls give the same results.
 */
#include "platform/kits/random_source.h"

#include <algorithm>

namespace bv::kits {

namespace {

// Advances `state` on each call, so consecutive calls spread even a small seed over different
// words.
std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `k` must be 1 to 31, since shifting by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomSource::seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t state = seed;
  const std::uint64_t a = splitmix64(state);
  const std::uint64_t b = splitmix64(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// The xoshiro128** step. The result is taken from the old state, and the order of the updates
// matters because later lines use words already changed.
std::uint32_t RandomSource::next() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

float RandomSource::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(next() >> 8) / 16777215.0f;
}

float RandomSource::range(float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  // The bounds may come in either order; the clamp catches rounding past an end.
  return std::clamp(lo + (hi - lo) * value(), lo, hi);
}

// `b` is excluded, and an empty range returns `a` without using up a draw. For 1 to 7 the span is
// 6, and a draw of 2^31 picks 3, giving 4.
int RandomSource::range(int a, int b) {
  if (b <= a) return a;
  // Widened first, as the difference of two ints can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto the span without a modulo bias worth measuring.
  const std::uint64_t pick = (static_cast<std::uint64_t>(next()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(pick));
}

bool RandomSource::chance(float probability) {
  // Written as a negation so that NaN also gives false. Certain outcomes use no draw.
  if (!(probability > 0.0f)) return false;
  if (probability >= 1.0f) return true;
  return value() < probability;
}

}  // namespace bv::kits
