/*
 * Runs the sound manager in a small scene and checks which clip its music player holds, how loud
 * it is and where its clock stands after each request. The clock tells a track that goes on from
 * one that was restarted. Other tests cover short interface sounds, a second load of the same
 * scene and the lookup of a manager that has not registered itself. Fixture tests start one frame
 * after the load, with the menu track already running.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include "audio/register_game_audio_types.h"
#include "platform/core/runtime.h"

namespace bv::sound {
namespace {

using audio::AudioSource;

// The manager as the start-up scene holds it: players below it, clips inline.
const char* kScene = R"({"objects": [
  {"name": "SoundManager",
   "components": [{"type": "SoundManager",
     "MM": {"type": "AudioClip", "name": "menu", "length": 120},
     "GP": {"type": "AudioClip", "name": "gameplay", "length": 150},
     "MyaudioSource": "SoundManager/Music", "clickSound": "SoundManager/Click",
     "NextClickedSound": "SoundManager/Next", "Celebration": "SoundManager/Celebration",
     "humanHitSounds": ["SoundManager/Hit"], "headShot": "SoundManager/Hit"}],
   "children": [
     {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false}]},
     {"name": "Click", "components": [{"type": "AudioSource", "enabled": false, "playOnAwake": false,
        "clip": {"type": "AudioClip", "name": "click", "length": 0.3}}]},
     {"name": "Next", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"type": "AudioClip", "name": "next", "length": 0.8}}]},
     {"name": "Celebration", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"type": "AudioClip", "name": "celebration", "length": 2.5}}]},
     {"name": "Hit", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"type": "AudioClip", "name": "hit", "length": 0.5}}]}
   ]}
]})";

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameAudioTypes();
        ASSERT_TRUE(runtime.loadSceneJson(Json::parse(kScene), "startup.json"));
        // The Music player has no clip and does not play on awake, so the menu track heard after
        // this frame was started by the manager.
        runtime.advanceFrames(1);
        manager = SoundManager::Instance(runtime);
        ASSERT_NE(manager, nullptr);
    }
    AudioSource& music() { return *manager->MyaudioSource; }

    Runtime runtime;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MenuTrackGoesOnThroughTheSelectionScreen) {
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), manager->MM);
    EXPECT_FLOAT_EQ(music().volume, 0.6f);

    runtime.advance(5.0);
    // The same clip goes on at a lower volume: 5 s have passed and the clock still reads about 5,
    // where a restart would read 0.
    manager->SSBgSound();
    EXPECT_FLOAT_EQ(music().volume, 0.5f);
    EXPECT_NEAR(music().time(), 5.0f, 0.05f);

    runtime.advance(1.0);
    manager->MMBgSound();
    EXPECT_FLOAT_EQ(music().volume, 0.6f);
    EXPECT_NEAR(music().time(), 6.0f, 0.05f);
    EXPECT_EQ(music().clip(), manager->MM);
}

TEST_F(SoundManagerTest, GameplayTrackStartsFromTheBeginning) {
    runtime.advance(3.0);
    // A different clip starts at 0 although the player was 3 s into the menu track; the way back
    // below restarts the menu track likewise.
    manager->GPBgSound();
    EXPECT_EQ(music().clip(), manager->GP);
    EXPECT_EQ(music().time(), 0.0f);
    EXPECT_FLOAT_EQ(music().volume, 0.45f);
    runtime.advance(1.0);
    EXPECT_TRUE(music().isPlaying());

    manager->MMBgSound();  // back in the menus
    EXPECT_EQ(music().clip(), manager->MM);
    EXPECT_EQ(music().time(), 0.0f);
}

TEST_F(SoundManagerTest, MuteKeepsTheTrackAndTheNextRequestIsAudibleAgain) {
    runtime.advance(2.0);
    manager->MuteBg();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().audibleVolume(), 0.0f);
    manager->PlayBg();
    EXPECT_FLOAT_EQ(music().audibleVolume(), 0.8f);

    manager->MuteBg();
    runtime.advance(1.0);
    manager->SSBgSound();
    EXPECT_FLOAT_EQ(music().audibleVolume(), 0.5f);
    // 2 s before the first mute plus 1 s while muted gives 3, so the clock runs on in silence.
    EXPECT_NEAR(music().time(), 3.0f, 0.05f);
}

TEST_F(SoundManagerTest, InterfaceSoundsNeverOverlapThemselves) {
    struct Case {
        const char* name;
        void (*play)(SoundManager&);
        // A pointer to member, so that the table can name a player before the loop picks it out of
        // the live manager.
        Ref<AudioSource> SoundManager::*player;
        float length;
    };
    const Case cases[] = {
        {"click (disabled in the scene)", [](SoundManager& m) { m.PlayClickSound(); }, &SoundManager::clickSound, 0.3f},
        {"next", [](SoundManager& m) { m.PlayNextSound(); }, &SoundManager::NextClickedSound, 0.8f},
        {"celebration", [](SoundManager& m) { m.PlayCelebration(); }, &SoundManager::Celebration, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& player = *(manager->*c.player);
        c.play(*manager);
        EXPECT_TRUE(player.isPlaying());
        runtime.advance(0.1);
        c.play(*manager);  // the second of two quick clicks
        // A restart would put the clock back to 0; about 0.1 shows that the second call left the
        // running sound alone.
        EXPECT_NEAR(player.time(), 0.1f, 0.02f);
        // For the click this makes 0.1 + 0.3 = 0.4 s, past its end at 0.3, so the next call must
        // start it afresh.
        runtime.advance(c.length);
        EXPECT_FALSE(player.isPlaying());
        c.play(*manager);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(player.time(), 0.0f);
    }
    EXPECT_FALSE(manager->headShot->isPlaying());
    SoundManager::PlayFX(runtime, FX::HeadShot);
    EXPECT_EQ(runtime.log().errorCount(), 0u);
}

TEST_F(SoundManagerTest, ReloadedSceneCopyDestroysItselfAndTheMusicGoesOn) {
    runtime.advance(4.0);
    ASSERT_TRUE(runtime.loadSceneJson(Json::parse(kScene), "startup.json"));
    // These frames let the second manager wake, find the first and remove itself.
    runtime.advanceFrames(2);

    EXPECT_EQ(runtime.findObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(SoundManager::Instance(runtime), manager);
    EXPECT_EQ(manager->gameObject().scene(), &runtime.persistentScene());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().time(), 4.0f, 0.1f);
    // One manager has five players; a copy left behind would make ten.
    EXPECT_EQ(runtime.findObjectsOfType<AudioSource>(true).size(), 5u) << "the copy's players went with it";
}

TEST(SoundManagerInstance, FoundInTheSceneWhenNoneRegistered) {
    Runtime runtime;
    EXPECT_EQ(SoundManager::Instance(runtime), nullptr);
    GameObject& object = runtime.createObject("Inactive");
    object.setActive(false);  // never woke, so never registered itself
    SoundManager* manager = object.addComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(runtime), manager);
    // A manager found by this search ends up in the persistent scene, like one that registered
    // itself.
    EXPECT_EQ(object.scene(), &runtime.persistentScene());
}

}  // namespace
}  // namespace bv::sound
