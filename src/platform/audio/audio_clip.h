#pragma once

// A sound asset. Headless there are no samples: a clip is its name and its length, which is
// all the mixer needs to know when playback ends or wraps.
//   {"type": "AudioClip", "name": "menu", "length": 120}

#include "platform/core/asset.h"

namespace bv::audio {

class AudioClip : public Asset {
    BV_ASSET(AudioClip, Asset)
public:
    float length = 0.0f;  // seconds

    std::string afterLoad(const std::filesystem::path& dataRoot) override;
    static void reflect(TypeBuilder<AudioClip>& t);
};

}  // namespace bv::audio
