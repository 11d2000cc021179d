#pragma once
// The game's sounds, made from a clip's name, its length and where the content uses it:
// effects (shots, hits, explosions, pick-ups, clicks, footsteps, engines), music loops, and
// voice-overs spoken by a small formant synthesiser that reads the clip's name aloud. The same
// request gives the same samples on every run (fixed generators, no library randomness).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv::tools {

inline constexpr int kSoundRate = 22050;

// Clips at least this long are music (the front end's synthesis uses the same bound).
inline constexpr double kSoundMusicSeconds = 4.0;

enum class SoundKind {
  Music, Voice, Radio, Grunt, Gunshot, Explosion, Reload, Click, Impact, Bite, Pickup,
  Footsteps, Whoosh, Engine, Beeps, Jingle, Failure, Tone,
  // The effects' own (effect_sounds.h).
  SurfaceHit, Ricochet, Splash, Squeal, NearMiss
};

struct SoundRequest {
  std::string name;
  double length = 0.0;     // seconds, the longest length any reference gives the clip
  bool voiceOver = false;  // referenced from a voice-over field or object
};

SoundKind soundKindOf(const SoundRequest& request);
const char* soundKindName(SoundKind kind);

// Mono samples in -1..1 at kSoundRate. Music is one seamless loop, at most a few seconds,
// that the player repeats over the clip's length; everything else lasts the clip's length.
std::vector<double> synthesiseSound(const SoundRequest& request);

// The words a voice-over says: its name split at underscores and digits.
std::vector<std::string> spokenWords(std::string_view name);

}  // namespace bv::tools
