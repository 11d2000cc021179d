#pragma once
// The one random source of a run: `runtime.service<kits::RandomSource>()`. Every pick the game
// makes at random goes through it, so a run is repeated exactly by its seed (`--seed N`; the
// default seed is fixed). The generator is our own (xoshiro128** seeded by splitmix64) rather
// than a standard distribution, whose results differ between library versions.
//
// Ranges follow the designers' convention: `range(float a, float b)` is inclusive of both ends,
// `range(int a, int b)` includes a and excludes b; an empty or inverted int range returns a.
// Main thread only.

#include <cstdint>

namespace bv::kits {

class RandomSource {
 public:
  static constexpr std::uint64_t kDefaultSeed = 20261225;

  RandomSource() { seed(kDefaultSeed); }

  void seed(std::uint64_t seed);
  [[nodiscard]] std::uint64_t currentSeed() const { return seed_; }

  // A uniform float in [0, 1].
  float value();
  // A uniform float in [min(a, b), max(a, b)].
  float range(float a, float b);
  // A uniform int in [a, b); a when b <= a.
  int range(int a, int b);
  // True with the given probability (clamped to [0, 1]).
  bool chance(float probability);
  // The next raw 32 bits.
  std::uint32_t next();

 private:
  std::uint64_t seed_ = kDefaultSeed;
  std::uint32_t s_[4] = {};
};

}  // namespace bv::kits
