/*
 * Keeps the global volume in range: 3 becomes 1, NaN or infinity 0.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace bv::audio {

void AudioListener::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace bv::audio
