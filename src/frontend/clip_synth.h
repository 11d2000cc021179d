#pragma once
// Sounds for clips that have no sound file: the repository ships no recorded audio, so each
// clip is synthesised from its name and length, the same samples on every run. Long clips
// (music) are a short melodic pattern that repeats over the clip's length; short ones
// (effects) a decaying tone or noise burst.

#include <string_view>
#include <vector>

namespace bv::frontend {

struct ClipSamples {
  int sampleRate = 48000;
  std::vector<float> mono;  // -1..1
  // The samples are a pattern repeated for as long as the clip lasts.
  bool repeating = false;

  // The sample at `seconds` into the clip (0 past the end of a non-repeating clip).
  float at(double seconds) const;
};

// Clips at least this long are music.
inline constexpr float kMusicSeconds = 4.0f;

ClipSamples synthesiseClip(std::string_view name, float lengthSeconds, int sampleRate = 48000);

}  // namespace bv::frontend
