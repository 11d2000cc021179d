/*
 * Registers the clip and source types; run it before loading files naming them.
 */
#include "platform/audio/register_audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace bv::audio {

void registerAudioTypes() {
    registerType<AudioClip>();
    registerType<AudioSource>();
}

}  // namespace bv::audio
