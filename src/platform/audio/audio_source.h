#pragma once

// A sound player on a scene object. The mixer (audio_mixer.h) moves playback on in real time
// times pitch during the frame's audio phase; this class only holds the state.
//
// - play() starts the clip from the beginning (also when paused or already playing);
//   a source that is disabled or on an inactive object refuses with a warning.
// - playOneShot() plays a clip once on top, without touching clip, time or isPlaying();
//   stop() and pause() act on one-shots too.
// - A non-looping clip stops at its end; a looping one wraps. A source without a clip, or
//   whose clip has length 0 and does not loop, stops at the next audio phase.
// - Setting another clip stops playback.
// - Disabling the source or its object stops it; enabling it plays the clip again when
//   playOnAwake is set (as at creation).
// - isPlaying() is false while paused, true while only the listener is paused.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bv::audio {

class AudioSource : public Behaviour {
    BV_COMPONENT(AudioSource, Behaviour)
public:
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback speed; negative plays backwards
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // Where the sound is heard from: 0 everywhere alike (music, the interface), 1 from the
    // source's place, fading with distance past `minDistance` and silent at `maxDistance`.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    const AssetRef<AudioClip>& clip() const { return clip_; }
    void setClip(AssetRef<AudioClip> clip);

    void play();
    void playOneShot(AssetRef<AudioClip> clip, float volumeScale = 1.0f);
    void pause();
    void unPause();
    void stop();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playback position of the clip in seconds.
    float time() const { return static_cast<float>(position_); }
    void setTime(float seconds);
    std::size_t oneShotCount() const { return oneShots_.size(); }
    // What a listener hears of the clip: 0 unless it is playing, unmuted and the listener is
    // not paused; else volume times the listener's volume.
    float audibleVolume() const;
    // The share of the volume heard `distance` metres away: 1 up to minDistance, then falling
    // as minDistance / distance and faded to 0 at maxDistance; blended with 1 by spatialBlend.
    float distanceGain(float distance) const;

    void onEnable() override;
    void onDisable() override;

    // The mixer's step; returns false once nothing is left sounding.
    bool advance(double realDelta);

    static void reflect(TypeBuilder<AudioSource>& t);

    // A clip played once on top (playOneShot), as a front end mixes it.
    struct OneShot {
        AssetRef<AudioClip> clip;
        float volumeScale = 1.0f;
        double position = 0.0;
    };
    // The one-shots still sounding, oldest first (none while paused changes nothing here).
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

private:
    bool canPlay(const char* what) const;
    void wakeMixer();

    AssetRef<AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    std::vector<OneShot> oneShots_;
};

}  // namespace bv::audio
