#pragma once

namespace bv::sound {

// Makes SoundManager (and the audio types its scene data uses) known to scene files.
void registerGameAudioTypes();

}  // namespace bv::sound
