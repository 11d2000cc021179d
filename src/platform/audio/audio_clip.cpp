/*
 * Reflects a sound's length and, once it has been read, rejects one that is negative, infinite or
 * not a number.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>

#include "platform/core/reflect.h"

namespace bv::audio {

std::string AudioClip::afterLoad(const std::filesystem::path&) {
    if (!std::isfinite(length) || length < 0.0f) return "an AudioClip length is a number of seconds >= 0";
    return {};
}

void AudioClip::reflect(TypeBuilder<AudioClip>& t) { t.field("length", &AudioClip::length); }

}  // namespace bv::audio
