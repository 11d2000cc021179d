#pragma once

// The headless mixer: `runtime.service<audio::AudioMixer>()`. In the frame's audio phase it
// moves every sounding source on by the frame's real time (so time scale 0 does not stop the
// music), unless the listener is paused. Sources join when they start or resume and leave
// when nothing of them sounds any more or they are destroyed. Main thread only.

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"

namespace bv {
class Runtime;
}

namespace bv::audio {

class AudioSource;

class AudioMixer : public Subsystem {
public:
    explicit AudioMixer(Runtime& runtime) : runtime_(runtime) {}

    void add(AudioSource& source);
    std::size_t soundingCount() const;

    void audio(float realDelta) override;

private:
    Runtime& runtime_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace bv::audio
