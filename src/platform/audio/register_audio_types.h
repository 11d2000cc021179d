#pragma once

namespace bv::audio {

// Makes AudioClip and AudioSource known to scene files.
void registerAudioTypes();

}  // namespace bv::audio
