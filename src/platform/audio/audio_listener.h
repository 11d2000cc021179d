#pragma once

// The global audio state: `runtime.service<audio::AudioListener>()`. Pausing it freezes every
// source (their positions stop, isPlaying() stays as it was); the volume scales everything
// that is heard. Main thread only.

namespace bv::audio {

class AudioListener {
public:
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Clamped to [0, 1].
    void setVolume(float volume);
    float volume() const { return volume_; }

private:
    bool paused_ = false;
    float volume_ = 1.0f;
};

}  // namespace bv::audio
