/*
 * Steps the listed sources in the audio phase and drops those that have finished, been paused or
 * been destroyed.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace bv::audio {

void AudioMixer::add(AudioSource& source) {
    for (const Ref<AudioSource>& known : sources_) {
        // play() on a listed source ends up here again; a second entry would advance it twice per
        // frame.
        if (known.get() == &source) return;
    }
    sources_.emplace_back(&source);
}

std::size_t AudioMixer::soundingCount() const {
    return static_cast<std::size_t>(std::count_if(sources_.begin(), sources_.end(),
                                                  [](const Ref<AudioSource>& s) { return s.alive(); }));
}

void AudioMixer::audio(float realDelta) {
    // Leaving before the sweep keeps the list as it is, so playback later resumes without
    // rejoining.
    if (runtime_.service<AudioListener>().paused()) return;
    std::erase_if(sources_, [realDelta](const Ref<AudioSource>& source) {
        AudioSource* s = source.get();
        return s == nullptr || !s->advance(realDelta);
    });
}

}  // namespace bv::audio
