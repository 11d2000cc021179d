/*
 * Registers the platform's audio types, then SoundManager, with the type registry.
 */
#include "audio/register_game_audio_types.h"

#include "audio/sound_manager.h"
#include "platform/audio/register_audio_types.h"

namespace bv::sound {

void registerGameAudioTypes() {
    audio::registerAudioTypes();
    registerType<SoundManager>();
}

}  // namespace bv::sound
