/*
 * Checks when a source plays, where it stands in its clip and how loud it is. Tests attach sources
 * to objects of a fresh runtime, start them, move time with runtime.advance() and read the state
 * back. A source has one main clip with a position, plus a number of overlapping one-shots, and
 * the two are tracked apart. The listener is a service of the runtime and acts on all its sources.
 * Sources are also built from scene data, which needs the audio types registered first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/runtime.h"

namespace bv::audio {
namespace {

AssetRef<AudioClip> makeClip(float length, std::string name = "clip") {
    auto clip = std::make_shared<AudioClip>();
    clip->length = length;
    clip->name = std::move(name);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    // The runtime's object holds the component, so the returned reference dies with that object.
    // setClip() comes before any play() because changing the clip stops playback.
    AudioSource& addSource(float clipLength, bool loop = false) {
        GameObject& object = runtime.createObject("Speaker");
        AudioSource* source = object.addComponent<AudioSource>();
        source->setClip(makeClip(clipLength));
        source->loop = loop;
        return *source;
    }

    Runtime runtime;
};

struct PlaybackCase {
    const char* name;
    float length;
    bool loop;
    float pitch;
    double seconds;
    bool playing;
    float position;
};

TEST_F(AudioTest, PlaybackEndsOrWrapsInRealTimeTimesPitch) {
    // Position is time times pitch, less one length for each wrap. For the looping double pitch,
    // 1.5 * 2 = 3.0, minus 2.0 leaves 1.0; without a loop, 1.1 * 2 = 2.2 passes the end, so
    // playback stops and the position returns to 0.
    const PlaybackCase cases[] = {
        {"before the end", 2.0f, false, 1.0f, 1.5, true, 1.5f},
        {"past the end stops", 2.0f, false, 1.0f, 2.1, false, 0.0f},
        {"loop wraps", 2.0f, true, 1.0f, 2.5, true, 0.5f},
        {"double pitch ends sooner", 2.0f, false, 2.0f, 1.1, false, 0.0f},
        {"double pitch loop", 2.0f, true, 2.0f, 1.5, true, 1.0f},
        {"half pitch", 2.0f, false, 0.5f, 3.0, true, 1.5f},
    };
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = addSource(c.length, c.loop);
        source.pitch = c.pitch;
        source.play();
        runtime.advance(c.seconds);
        EXPECT_EQ(source.isPlaying(), c.playing);
        EXPECT_NEAR(source.time(), c.position, 0.02f);
        runtime.destroyImmediate(&source.gameObject());
    }
}

TEST_F(AudioTest, TimeScaleDoesNotSlowPlayback) {
    AudioSource& source = addSource(10.0f);
    source.play();
    runtime.time().setTimeScale(0.0f);
    runtime.advance(1.0);
    EXPECT_NEAR(source.time(), 1.0f, 0.02f);
}

TEST_F(AudioTest, PlacedSoundsFadeWithDistanceAndFlatOnesDoNot) {
    AudioSource& source = addSource(1.0f);
    source.minDistance = 2.0f;
    source.maxDistance = 42.0f;
    struct Case {
        float blend, distance, gain;
    };
    // With blend 1 the gain is full up to minDistance, then 2 / distance: 4 gives 0.5 and 20 gives
    // 0.1. Near maxDistance a fade is added, one half at 37 and silence from 42 on. Blend 0.5 at
    // 42 lies midway between the flat gain of 1 and 0.
    for (Case c : {Case{0.0f, 100.0f, 1.0f}, Case{1.0f, 1.0f, 1.0f}, Case{1.0f, 4.0f, 0.5f},
                   Case{1.0f, 20.0f, 0.1f}, Case{1.0f, 37.0f, 2.0f / 37.0f * 0.5f},
                   Case{1.0f, 42.0f, 0.0f}, Case{1.0f, 1e9f, 0.0f}, Case{0.5f, 42.0f, 0.5f},
                   Case{1.0f, -3.0f, 1.0f}}) {
        source.spatialBlend = c.blend;
        EXPECT_NEAR(c.gain, source.distanceGain(c.distance), 1e-5f) << c.blend << " at " << c.distance;
    }
    source.spatialBlend = 1.0f;
    // NaN makes every ordered comparison false, so plain range checks can miss it; it must still
    // come out as silence.
    EXPECT_EQ(0.0f, source.distanceGain(std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(AudioTest, PauseFreezesAndUnPauseResumes) {
    AudioSource& source = addSource(5.0f);
    source.play();
    runtime.advance(0.5);
    source.pause();
    runtime.advance(1.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);

    source.unPause();
    runtime.advance(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.0f, 0.02f);

    source.play();  // restarts even from a paused or playing state
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, ListenerPauseFreezesEverySourceWithoutStoppingIt) {
    AudioSource& a = addSource(3.0f);
    AudioSource& b = addSource(3.0f, true);
    a.play();
    b.play();
    b.playOneShot(makeClip(0.5f));
    runtime.advance(0.25);

    AudioListener& listener = runtime.service<AudioListener>();
    listener.setPaused(true);
    runtime.advance(2.0);
    // Unlike pause() on a source, a paused listener leaves isPlaying() true; position and
    // one-shots are held and the audible volume is 0.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(a.time(), 0.25f, 0.02f);
    EXPECT_NEAR(b.time(), 0.25f, 0.02f);
    EXPECT_EQ(b.oneShotCount(), 1u);
    EXPECT_EQ(a.audibleVolume(), 0.0f);

    listener.setPaused(false);
    listener.setVolume(0.5f);
    a.volume = 0.8f;
    // The one-shot had 0.25 of its 0.5 seconds left, so it ends within this half second; during
    // the pause it was still counted.
    runtime.advance(0.5);
    EXPECT_NEAR(a.time(), 0.75f, 0.02f);
    EXPECT_EQ(b.oneShotCount(), 0u);
    EXPECT_FLOAT_EQ(a.audibleVolume(), 0.4f);
    a.mute = true;
    EXPECT_EQ(a.audibleVolume(), 0.0f);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheClipAlone) {
    AudioSource& source = addSource(4.0f);
    source.playOneShot(makeClip(1.0f), 0.5f);
    runtime.advance(0.5);
    source.playOneShot(makeClip(1.0f));
    EXPECT_EQ(source.oneShotCount(), 2u);
    // isPlaying() and time() speak for the main clip alone, which was not started here.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);

    runtime.advance(0.6);  // the first has ended, the second has not
    EXPECT_EQ(source.oneShotCount(), 1u);
    runtime.advance(0.5);
    EXPECT_EQ(source.oneShotCount(), 0u);

    source.playOneShot(makeClip(1.0f));
    source.stop();
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioTest, DisablingTheSourceOrItsObjectStopsIt) {
    AudioSource& source = addSource(5.0f);
    // Rules out an automatic start, so playing after the source is enabled again can come from
    // play() alone.
    source.playOnAwake = false;
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    source.play();  // refused while disabled
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(runtime.log().contains("cannot play on the disabled audio source 'Speaker'"));

    source.setEnabled(true);
    source.play();
    source.playOneShot(makeClip(1.0f));
    runtime.advance(1.0);
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, ChangingTheClipStops) {
    AudioSource& source = addSource(5.0f);
    source.play();
    runtime.advance(1.0);
    // The new clip is as long as the old one, so the stop comes from the change and not from the
    // length.
    source.setClip(makeClip(5.0f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, SceneSourcesPlayOnAwakeUnlessTold) {
    // Must come before the scene is read, since the data names components and clips by type.
    registerAudioTypes();
    const Json scene = Json::parse(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "volume": 0.6,
            "clip": {"type": "AudioClip", "name": "menu", "length": 2.0}}]},
        {"name": "Click", "components": [{"type": "AudioSource", "playOnAwake": false,
            "clip": {"type": "AudioClip", "name": "click", "length": 0.3}}]}
    ]})");
    ASSERT_TRUE(runtime.loadSceneJson(scene, "sounds.json"));
    auto* music = runtime.find("Music")->getComponent<AudioSource>();
    auto* click = runtime.find("Click")->getComponent<AudioSource>();
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name, "menu");
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    runtime.advance(2.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.5f, 0.02f);

    // A negative length must make the whole load fail, with the field named in the log.
    const Json bad = Json::parse(R"({"objects": [{"name": "X", "components": [
        {"type": "AudioSource", "clip": {"type": "AudioClip", "length": -1}}]}]})");
    EXPECT_FALSE(runtime.loadSceneJson(bad, "bad.json"));
    EXPECT_TRUE(runtime.log().contains("length"));
}

}  // namespace
}  // namespace bv::audio
