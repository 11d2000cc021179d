/*
 * Computes a clip's samples from its name and length, and looks samples up by time. The hash of
 * the name seeds the choices of pitch, pattern and noise, so a name keeps its sound from run to
 * run. synthesiseClip() branches on the length, and the music branch sets `repeating`, which makes
 * ClipSamples::at() wrap round.
 */
#include "frontend/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bv::frontend {

namespace {

constexpr double kTau = 6.283185307179586;

std::uint32_t hashName(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // The product is meant to wrap at 32 bits. The cast gives the same hash whether char is signed
  // or not.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A small deterministic generator, so the samples never depend on the library's.
struct Noise {
  std::uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; the result runs from -1 to just below 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

}  // namespace

float ClipSamples::at(double seconds) const {
  if (mono.empty() || seconds < 0.0) return 0.0f;
  // Cuts down to a whole sample, without interpolation. With 384000 repeating samples at 48000 Hz,
  // second 10 is index 480000, which wraps to 96000, the sample at second 2.
  auto index = static_cast<std::size_t>(seconds * sampleRate);
  if (repeating) return mono[index % mono.size()];
  return index < mono.size() ? mono[index] : 0.0f;
}

ClipSamples synthesiseClip(std::string_view name, float lengthSeconds, int sampleRate) {
  ClipSamples clip;
  clip.sampleRate = sampleRate;
  std::uint32_t h = hashName(name);
  if (lengthSeconds >= kMusicSeconds) {
    // Eight bars of eighth notes on a pentatonic scale, root and pattern from the name.
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const double root = 196.0 * std::pow(2.0, static_cast<double>(h % 5) / 12.0);
    const double noteSeconds = 0.25;
    const int notes = 32;
    clip.repeating = true;
    // 32 notes of 0.25 s make a pattern of 8 s, whatever the clip's length.
    clip.mono.resize(static_cast<std::size_t>(noteSeconds * notes * sampleRate));
    Noise pick{h};
    std::vector<int> melody(notes);
    // The sum stays between 0.001 and 7.999, so it is never negative when cast; a draw of 0 picks
    // entry 4, which is 9 semitones above the root.
    for (int& n : melody) n = kScale[static_cast<std::size_t>(pick.next() * 3.999f + 4.0f) % 8];
    for (std::size_t i = 0; i < clip.mono.size(); ++i) {
      double t = static_cast<double>(i) / sampleRate;
      auto note = static_cast<int>(t / noteSeconds);
      double inNote = t - note * noteSeconds;
      double f = root * std::pow(2.0, melody[static_cast<std::size_t>(note)] / 12.0);
      // A note rises over 5 ms, which softens the click of a hard start, and has faded to about
      // 0.22 when the next begins.
      double envelope = std::min(1.0, inNote * 200.0) * std::exp(-inNote * 6.0);
      double bass = 0.5 * std::sin(kTau * root * 0.5 * t);
      clip.mono[i] = static_cast<float>(0.18 * (envelope * std::sin(kTau * f * t) + 0.3 * bass));
    }
    return clip;
  }
  // A length of zero still gives 0.02 s of sound, and the divisions by `seconds` below stay
  // defined.
  float seconds = std::clamp(lengthSeconds, 0.02f, kMusicSeconds);
  clip.mono.resize(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)));
  Noise noise{h};
  bool burst = (h >> 4) % 3 == 0;  // one in three effects is a noise burst (hits, shots)
  double start = 300.0 + (h % 600);
  for (std::size_t i = 0; i < clip.mono.size(); ++i) {
    double t = static_cast<double>(i) / sampleRate;
    // Scaling by `seconds` brings the decay to exp(-5), under 1 percent, at the end of a clip of
    // any length.
    double envelope = std::min(1.0, t * 400.0) * std::exp(-t * 5.0 / seconds);
    double f = start * (1.0 - 0.5 * t / seconds);  // a falling sweep
    double tone = burst ? noise.next() * 0.8 + 0.2 * std::sin(kTau * f * t) : std::sin(kTau * f * t);
    clip.mono[i] = static_cast<float>(0.5 * envelope * tone);
  }
  return clip;
}

}  // namespace bv::frontend
