#pragma once
// The effects' own sounds: a bullet striking each kind of surface, a ricochet off metal,
// splashes, breaking glass, tyres squealing on the road and a bullet passing close by. Fixed generators, the same
// samples on every run; mono at kSoundRate, each lasting its clip.

#include <vector>

#include "sound_synth.h"

namespace bv::tools {

// The effect a clip's name asks for, or false when it is none of these.
bool isEffectSound(std::string_view name, SoundKind& kind);
std::vector<double> synthesiseEffectSound(SoundKind kind, const SoundRequest& request);

}  // namespace bv::tools
