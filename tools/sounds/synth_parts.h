#pragma once
// The sound tool's building blocks, shared by every generator: a fixed noise source (so the
// samples never depend on a library's), one-pole filters and a two-pole resonator.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound_synth.h"

namespace bv::tools::synth {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTau = 2.0 * kPi;
inline constexpr double kStep = 1.0 / kSoundRate;

struct NoiseSource {
  std::uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

struct OnePoleLowPass {
  double a = 0.0, y = 0.0;
  void setCutoff(double hz) { a = 1.0 - std::exp(-kTau * std::min(hz, 0.45 * kSoundRate) * kStep); }
  double run(double x) { return y += a * (x - y); }
};

struct OnePoleHighPass {
  OnePoleLowPass low;
  void setCutoff(double hz) { low.setCutoff(hz); }
  double run(double x) { return x - low.run(x); }
};

// A two-pole resonator (unity gain at its centre): formants, rings, band-passed noise.
struct Resonator {
  double a = 0.0, b = 0.0, c = 0.0, y1 = 0.0, y2 = 0.0;
  void tune(double hz, double bandwidth) {
    hz = std::min(hz, 0.45 * kSoundRate);
    c = -std::exp(-kTau * bandwidth * kStep);
    b = 2.0 * std::exp(-kPi * bandwidth * kStep) * std::cos(kTau * hz * kStep);
    a = 1.0 - b - c;
  }
  double run(double x) {
    double y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace bv::tools::synth
