/*
 * Checks that synthesis depends on the clip's name and gives repeatable samples within full scale.
 * Short clips end in silence, while long ones become a small buffer that at() wraps around.
 */
#include "frontend/clip_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bv::frontend {
namespace {

TEST(ClipSynth, TheSameClipGivesTheSameSamplesAndOthersDiffer) {
  ClipSamples a = synthesiseClip("click", 0.3f, 8000);
  ClipSamples b = synthesiseClip("click", 0.3f, 8000);
  ClipSamples c = synthesiseClip("next", 0.3f, 8000);
  EXPECT_EQ(a.mono, b.mono);
  EXPECT_NE(a.mono, c.mono);
  // 0.3 s at 8000 samples a second.
  EXPECT_EQ(a.mono.size(), 2400u);
  float peak = 0.0f;
  for (float s : a.mono) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.0f);
  EXPECT_EQ(a.at(0.31), 0.0f);  // an effect ends
}

TEST(ClipSynth, MusicIsAShortPatternRepeatedOverTheClip) {
  ClipSamples music = synthesiseClip("menu", 120.0f, 8000);
  EXPECT_TRUE(music.repeating);
  EXPECT_LT(music.mono.size(), 8000u * 10u);
  double period = static_cast<double>(music.mono.size()) / 8000.0;
  // Three whole periods later the read position is back on the same sample.
  EXPECT_EQ(music.at(0.1), music.at(0.1 + 3 * period));
}

}  // namespace
}  // namespace bv::frontend
