/*
 * Keeps the playback state of one sound source: a main clip with its position, plus a list of
 * one-shots layered on top. Starting or resuming registers the source with the mixer, whose steps
 * come in through advance(); its result says whether the source still has something to move on.
 * The main clip and the one-shots share a single pause flag and one position-stepping helper. The
 * volume and distance functions only read this state and never change playback.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::audio {

namespace {

// A missing clip and a negative or non-finite length all count as 0, so the stepping code needs no
// checks of its own.
double clipLength(const AssetRef<AudioClip>& clip) {
    return clip && std::isfinite(clip->length) ? std::max(0.0, static_cast<double>(clip->length)) : 0.0;
}

// Moves `position` by `step` within [0, length]; false when a non-looping clip ran out.
bool moveOn(double& position, double step, double length, bool loop) {
    if (!std::isfinite(step)) step = 0.0;
    position += step;
    if (position >= 0.0 && position < length) return true;
    if (!loop || length <= 0.0) {
        position = 0.0;
        // Length 0 must leave before the fmod below, which would give NaN; a looping source keeps
        // playing at position 0.
        return length <= 0.0 && loop;
    }
    position = std::fmod(position, length);
    // fmod keeps the sign, so backward wraps need this: length 4, position 1, step -6 gives -5,
    // then -1, then 3.
    if (position < 0.0) position += length;
    return true;
}

}  // namespace

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    logWarning(std::string("AudioSource: cannot ") + what + " on the disabled audio source '" +
               gameObject().path() + "'");
    return false;
}

void AudioSource::wakeMixer() { runtime().service<AudioMixer>().add(*this); }

void AudioSource::play() {
    if (!canPlay("play")) return;
    paused_ = false;
    // Backward playback starts at the end, since from 0 the first step would already run out.
    position_ = pitch < 0.0f ? clipLength(clip_) : 0.0;
    playing_ = clip_ != nullptr;
    if (playing_ || !oneShots_.empty()) wakeMixer();
}

void AudioSource::playOneShot(AssetRef<AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay("play a one-shot")) return;
    oneShots_.push_back(OneShot{std::move(clip), volumeScale, 0.0});
    paused_ = false;
    wakeMixer();
}

void AudioSource::pause() { paused_ = playing_ || !oneShots_.empty(); }

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    // advance() returns false while paused, so the source has to join the mixer again.
    wakeMixer();
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
}

void AudioSource::setTime(float seconds) {
    const double length = clipLength(clip_);
    position_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
}

float AudioSource::audibleVolume() const {
    if (!isPlaying() || mute) return 0.0f;
    const AudioListener& listener = runtime().service<AudioListener>();
    if (listener.paused()) return 0.0f;
    const float own = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return own * listener.volume();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

bool AudioSource::advance(double realDelta) {
    if (paused_) return false;
    const double step = realDelta * static_cast<double>(pitch);
    if (playing_) playing_ = moveOn(position_, step, clipLength(clip_), loop);
    for (OneShot& shot : oneShots_) {
        // One-shots run forwards even at negative pitch and never loop; an emptied clip marks a
        // finished one for the erase below.
        if (!moveOn(shot.position, std::abs(step), clipLength(shot.clip), false)) shot.clip.reset();
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.clip; });
    return playing_ || !oneShots_.empty();
}

float AudioSource::distanceGain(float distance) const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return 1.0f;
    // The floor keeps the division below away from zero, and far is never less than near.
    const float near = std::max(minDistance, 1e-3f);
    const float far = std::max(maxDistance, near);
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : far;
    float gain = d <= near ? 1.0f : near / d;
    // The last stretch before maxDistance fades out so the sound never stops with a jump.
    if (d >= far) {
        gain = 0.0f;
    } else if (far > near) {
        // The fade covers the last quarter of the range: with near 1 and far 5, distance 4.5 gives
        // 0.222 times 0.5, about 0.111.
        gain *= std::clamp((far - d) / (0.25f * (far - near)), 0.0f, 1.0f);
    }
    return 1.0f - blend + blend * gain;
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.property<AssetRef<AudioClip>>("clip", &AudioSource::clip, &AudioSource::setClip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("play", &AudioSource::play)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("stop", &AudioSource::stop);
}

}  // namespace bv::audio
