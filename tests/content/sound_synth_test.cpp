// What kind of sound each clip gets, and that the voice-overs are spoken phrases: separate
// syllables with the vocal tract's resonances, not one tone.
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bv::tools {
namespace {

TEST(SoundSynth, EachClipGetsTheKindItsLengthNameAndUseCallFor) {
  struct Case {
    const char* name;
    double length;
    bool voiceOver;
    SoundKind kind;
  };
  const Case cases[] = {
      {"gameplay", 150, false, SoundKind::Music},      {"nice_shot", 1.2, true, SoundKind::Voice},
      {"instructions_mode1", 3, false, SoundKind::Voice}, {"radio_chatter", 3, true, SoundKind::Radio},
      {"hurt_a", 0.5, false, SoundKind::Grunt},        {"death_voice", 1.5, true, SoundKind::Grunt},
      {"sniperrifle_shot", 0.4, false, SoundKind::Gunshot}, {"head_shot", 1, false, SoundKind::Impact},
      {"shotgun_reload", 2.5, false, SoundKind::Reload}, {"explosion_a", 2, false, SoundKind::Explosion},
      {"gun_pickup", 0.5, false, SoundKind::Pickup},   {"walk", 1, false, SoundKind::Footsteps},
      {"jeep_engine", 2, false, SoundKind::Engine},    {"countdown", 1, false, SoundKind::Beeps},
      {"level_failed", 2, false, SoundKind::Failure},  {"level_complete", 2.5, false, SoundKind::Jingle},
      {"click", 0.3, false, SoundKind::Click},         {"mystery", 0.5, false, SoundKind::Tone},
      {"impact_concrete", 0.3, false, SoundKind::SurfaceHit}, {"glass_hit", 0.4, false, SoundKind::SurfaceHit},
      {"ricochet", 0.5, false, SoundKind::Ricochet},   {"splash_big", 1, false, SoundKind::Splash},
      {"tyre_squeal", 1.5, false, SoundKind::Squeal},  {"engine_truck", 2, false, SoundKind::Engine},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(soundKindOf({c.name, c.length, c.voiceOver}), c.kind) << c.name;
  }
}

// Loudness in 20 ms windows.
std::vector<double> envelope(const std::vector<double>& s) {
  const std::size_t window = kSoundRate / 50;
  std::vector<double> out;
  for (std::size_t i = 0; i + window <= s.size(); i += window) {
    double sum = 0.0;
    for (std::size_t k = i; k < i + window; ++k) sum += s[k] * s[k];
    out.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return out;
}

TEST(SoundSynth, AVoiceOverIsAPhraseOfSyllablesWithFormants) {
  const SoundRequest request{"keep_moving", 2.0, true};
  std::vector<double> voice = synthesiseSound(request);
  EXPECT_EQ(voice, synthesiseSound(request));  // the same on every run
  ASSERT_EQ(voice.size(), static_cast<std::size_t>(2.0 * kSoundRate));
  EXPECT_EQ(spokenWords("keep_moving"), (std::vector<std::string>{"keep", "moving"}));

  // Loud stretches separated by quiet ones: at least one per word.
  std::vector<double> env = envelope(voice);
  double peak = *std::max_element(env.begin(), env.end());
  int bursts = 0;
  for (std::size_t i = 1; i < env.size(); ++i) bursts += env[i] > 0.4 * peak && env[i - 1] <= 0.4 * peak;
  EXPECT_GE(bursts, 2);
  // The speech fills most of the clip and is quiet at its ends.
  EXPECT_LT(env.front(), 0.05 * peak);
  EXPECT_LT(env.back(), 0.05 * peak);

  // Energy in the low formant band and in the upper one (a tone or a beep has one).
  auto bandEnergy = [&](double hz) {
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < voice.size(); ++i) {
      double phase = 6.283185307179586 * hz * static_cast<double>(i) / kSoundRate;
      re += voice[i] * std::cos(phase);
      im += voice[i] * std::sin(phase);
    }
    return std::hypot(re, im);
  };
  double low = 0.0, high = 0.0;
  for (double hz = 250; hz < 900; hz += 37) low += bandEnergy(hz);
  for (double hz = 1200; hz < 2600; hz += 37) high += bandEnergy(hz);
  EXPECT_GT(high, 0.05 * low);
  EXPECT_GT(low, 0.05 * high);
}

TEST(SoundSynth, MusicIsOneSeamlessLoopShorterThanItsClip) {
  std::vector<double> loop = synthesiseSound({"menu", 120.0, false});
  EXPECT_LT(loop.size(), static_cast<std::size_t>(10 * kSoundRate));
  EXPECT_GT(loop.size(), static_cast<std::size_t>(4 * kSoundRate));
  double largestStep = 0.0;
  for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
  // Wrapping round from the end to the start is no bigger a jump than those inside the loop.
  EXPECT_LE(std::fabs(loop.front() - loop.back()), largestStep);
}

// Each surface sounds its own, and the tyre squeal loops without a seam.
TEST(SoundSynth, SurfaceHitsDifferAndTheSquealLoops) {
  std::vector<std::vector<double>> hits;
  for (const char* name : {"impact_concrete", "impact_ground", "impact_wood", "impact_flesh", "glass_hit"}) {
    hits.push_back(synthesiseSound({name, 0.3, false}));
  }
  for (std::size_t a = 0; a < hits.size(); ++a) {
    for (std::size_t b = a + 1; b < hits.size(); ++b) EXPECT_NE(hits[a], hits[b]) << a << " and " << b;
  }
  std::vector<double> squeal = synthesiseSound({"tyre_squeal", 1.5, false});
  ASSERT_GT(squeal.size(), 100u);
  // The last sample leads into the first as any two neighbours do.
  double step = std::fabs(squeal.front() - squeal.back());
  EXPECT_LT(step, 0.2);
}

}  // namespace
}  // namespace bv::tools
