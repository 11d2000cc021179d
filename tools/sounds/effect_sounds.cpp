/*
 * Turns a clip name and length into the samples of one effect. isEffectSound matches words in the
 * name to a SoundKind, and synthesiseEffectSound sends that kind to its generator. A generator
 * starts from blankClip, mixes filtered noise, resonators and sines sample by sample, and ends in
 * finishEffect, which sets the level and fades the ends. Noise seeds come from constants or the
 * name's length, so the order and number of noise draws inside a loop are part of the result.
 */
#include "effect_sounds.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "synth_parts.h"

namespace bv::tools {

namespace {

using synth::kStep;
using synth::kTau;
using synth::NoiseSource;
using synth::OnePoleLowPass;
using synth::Resonator;

// Lengths under 0.02 s are raised to 0.02 s, so a zero or negative length still gives 441 samples
// at 22,050 Hz.
std::vector<double> blankClip(double seconds) {
  return std::vector<double>(static_cast<std::size_t>(std::max(1.0, std::round(std::max(seconds, 0.02) * kSoundRate))), 0.0);
}

// Scaling comes before the fade, so `peak` is an upper bound: a loudest sample that lies inside a
// fade ends up quieter.
void finishEffect(std::vector<double>& out, double peak) {
  double top = 0.0;
  for (double s : out) top = std::max(top, std::fabs(s));
  // A silent clip is left as it is, because dividing by its top would blow up.
  if (top > 1e-9) {
    for (double& s : out) s *= peak / top;
  }
  // Ninety samples are about 4 ms at 22,050 Hz. Capping at half the clip keeps the two fades from
  // overlapping.
  std::size_t n = std::min<std::size_t>(out.size() / 2, 90);
  for (std::size_t i = 0; i < n; ++i) {
    double g = static_cast<double>(i) / static_cast<double>(n);
    out[i] *= g;
    out[out.size() - 1 - i] *= g;
  }
}

bool nameContains(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// A bullet striking a surface: a crack whose colour and tail say what was hit.
std::vector<double> surfaceHit(const SoundRequest& r) {
  std::vector<double> out = blankClip(r.length);
  struct Surface {
    double crackHz, bodyHz, bodyDecay, grit;
  };
  // The tests below run in order and a later match replaces an earlier one, so a name with both
  // "wood" and "glass" sounds like glass.
  Surface s{2600, 180, 0.05, 0.6};                               // concrete: a dry crack with grit
  if (nameContains(r.name, "ground")) s = {1200, 110, 0.06, 0.9};         // dirt: dull and crumbly
  if (nameContains(r.name, "wood")) s = {1800, 320, 0.07, 0.25};          // wood: a hollow knock
  if (nameContains(r.name, "flesh")) s = {600, 90, 0.05, 0.15};           // a wet thud
  if (nameContains(r.name, "melee")) s = {900, 140, 0.04, 0.3};
  if (nameContains(r.name, "glass")) s = {5200, 2400, 0.25, 0.9};         // a bright shatter that rings
  // Only the length of the name enters the seed: "impact_flesh" and "impact_glass" both have 12
  // letters, share one noise sequence and differ through the surface values alone.
  NoiseSource noise{0x51u + static_cast<std::uint32_t>(r.name.size()) * 977u};
  OnePoleLowPass crackTone, gritTone;
  crackTone.setCutoff(s.crackHz);
  gritTone.setCutoff(s.crackHz * 0.5);
  Resonator body;
  body.tune(s.bodyHz, s.bodyHz * 0.3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // Each sample takes two draws, this one and the one that decides whether a bit of grit falls.
    // Adding or dropping a draw changes the rest of the clip.
    double n = noise.next();
    double crack = crackTone.run(n) * std::exp(-t / 0.012);
    // Noise strikes the resonator for the first 60 samples, about 3 ms; after that it is fed zeros
    // and rings on by itself.
    double thump = body.run(i < 60 ? n : 0.0) * 8.0 * std::exp(-t / s.bodyDecay);
    // Grit: bits falling after the strike, sparse and fading.
    double bits = (noise.next() > 0.985 ? gritTone.run(n) * 3.0 : gritTone.run(0.0)) * s.grit * std::exp(-t / 0.12);
    out[i] = crack + thump + bits;
  }
  finishEffect(out, 0.8);
  return out;
}

// A ricochet: the strike, then a pitched whine falling away.
std::vector<double> ricochet(const SoundRequest& r) {
  std::vector<double> out = blankClip(r.length);
  NoiseSource noise{0x7123u};
  OnePoleLowPass crack;
  crack.setCutoff(6000.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // The whine starts at 2400 + 700 = 3100 Hz and sinks towards 700 Hz.
    double hz = 2400.0 * std::exp(-t * 2.2) + 700.0;
    // The phase is summed step by step because the pitch moves; sin(hz * t) with a changing hz
    // would bend the pitch wrongly.
    phase += hz * kStep;
    // The whine needs 1/60 s to swell, by which time the 8 ms strike has mostly died away. Its
    // decay follows the clip's length, which must not be zero; synthesiseSound raises it to at
    // least 0.05 s.
    double whine = std::sin(kTau * phase + 0.6 * std::sin(kTau * 31.0 * t)) * std::min(1.0, t * 60.0) *
                   std::exp(-t / (r.length * 0.35));
    out[i] = crack.run(noise.next()) * std::exp(-t / 0.008) * 1.2 + 0.45 * whine;
  }
  finishEffect(out, 0.75);
  return out;
}

// A splash: a plop, then a wash of bubbling noise; a big one is deeper and longer.
std::vector<double> splash(const SoundRequest& r) {
  std::vector<double> out = blankClip(r.length);
  const bool big = nameContains(r.name, "big");
  NoiseSource noise{big ? 0x3344u : 0x2211u};
  OnePoleLowPass wash;
  wash.setCutoff(big ? 1800.0 : 3200.0);
  Resonator bubble;
  double plopHz = big ? 140.0 : 420.0;
  double bubbleHz = 900.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // The sweep factor starts at 2.2, so a small splash drops from about 924 Hz to 420 Hz and a
    // big one from 308 Hz to 140 Hz.
    double plop = std::sin(kTau * plopHz * t * (1.0 + 1.2 * std::exp(-t * 30.0))) * std::exp(-t / (big ? 0.09 : 0.04));
    // A new bubble pitch about every 18 ms. Sample 0 counts too, so the resonator is tuned before
    // its first use. A draw of -1 gives 500 Hz and a draw of 1 gives 2000 Hz.
    if (i % 400 == 0) {
      bubbleHz = 500.0 + 1500.0 * (0.5 + 0.5 * noise.next());
      bubble.tune(bubbleHz, 60.0);
    }
    double n = noise.next();
    double body = wash.run(n) * std::min(1.0, t * 40.0) * std::exp(-t / (r.length * 0.3));
    double bubbles = bubble.run(n) * 2.0 * std::exp(-t / (r.length * 0.45));
    out[i] = plop + body + 0.5 * bubbles;
  }
  finishEffect(out, big ? 0.9 : 0.7);
  return out;
}

// Tyres squealing: a wavering, slightly rough tone that loops (whole cycles over the clip).
std::vector<double> squeal(const SoundRequest& r) {
  std::vector<double> out = blankClip(r.length);
  // Measured from the rounded sample count and not from r.length, so that the whole cycles below
  // fit the buffer exactly.
  const double length = static_cast<double>(out.size()) * kStep;
  const double hz = std::round(1150.0 * length) / length;
  // For 0.3 s, 6 * 0.3 = 1.8 rounds to 2 cycles, so the waver runs at 6.67 Hz. At least one cycle
  // is kept in a very short clip.
  const double waver = std::max(1.0, std::round(6.0 * length)) / length;
  NoiseSource noise{0x9911u};
  OnePoleLowPass rough;
  rough.setCutoff(2500.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // The overtone doubles both the pitch and the depth of the waver (5.0 against 2.5), which
    // keeps it exactly an octave above the main tone.
    double tone = std::sin(kTau * hz * t + 2.5 * std::sin(kTau * waver * t)) +
                  0.35 * std::sin(kTau * 2.0 * hz * t + 5.0 * std::sin(kTau * waver * t));
    out[i] = tone * (0.8 + 0.2 * std::sin(kTau * waver * 2.0 * t)) + 0.3 * rough.run(noise.next());
  }
  finishEffect(out, 0.6);
  return out;
}

// A bullet passing close by: the sharp crack of its shock wave, then a short whizz of air
// falling in pitch as it goes away.
std::vector<double> nearMiss(const SoundRequest& r) {
  std::vector<double> out = blankClip(r.length);
  NoiseSource noise{0x4e4du};
  OnePoleLowPass air;
  air.setCutoff(3500.0);
  Resonator whizz;
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // The shock wave: up, then down, within a millisecond.
    double crack = t < 0.0006 ? 1.0 : t < 0.0012 ? -1.0 : 0.0;
    // The whizz band slides from 3700 Hz towards 500 Hz. It is retuned every 64 samples, and first
    // at sample 0.
    if (i % 64 == 0) whizz.tune(3200.0 * std::exp(-t * 6.0) + 500.0, 400.0);
    double hz = 1800.0 * std::exp(-t * 5.0) + 400.0;
    phase += hz * kStep;
    // The air takes about 8 ms to swell, so the 1.2 ms shock wave is heard nearly alone.
    double swell = std::min(1.0, t * 120.0) * std::exp(-t / (r.length * 0.3));
    double n = noise.next();
    out[i] = crack + (0.5 * air.run(n) + 0.4 * whizz.run(n) + 0.15 * std::sin(kTau * phase)) * swell;
  }
  finishEffect(out, 0.8);
  return out;
}

}  // namespace

// The first match wins, so "impact_metal_ricochet" is a ricochet and not a surface hit. On false,
// `kind` is left untouched and must not be read.
bool isEffectSound(std::string_view name, SoundKind& kind) {
  if (nameContains(name, "ricochet")) {
    kind = SoundKind::Ricochet;
  } else if (nameContains(name, "splash")) {
    kind = SoundKind::Splash;
  } else if (nameContains(name, "near_miss") || nameContains(name, "whizz")) {
    kind = SoundKind::NearMiss;
  } else if (nameContains(name, "squeal") || nameContains(name, "skid")) {
    // Surface hits need the "impact_" prefix or one of two exact names, so that other names with
    // "hit" fall through to soundKindOf's own rules.
    kind = SoundKind::Squeal;
  } else if (name.rfind("impact_", 0) == 0 || name == "glass_hit" || name == "melee_hit") {
    kind = SoundKind::SurfaceHit;
  } else {
    return false;
  }
  return true;
}

// Kinds without a case of their own, SurfaceHit among them, are rendered as a surface hit.
std::vector<double> synthesiseEffectSound(SoundKind kind, const SoundRequest& request) {
  switch (kind) {
    case SoundKind::Ricochet: return ricochet(request);
    case SoundKind::Splash: return splash(request);
    case SoundKind::Squeal: return squeal(request);
    case SoundKind::NearMiss: return nearMiss(request);
    default: return surfaceHit(request);
  }
}

}  // namespace bv::tools
