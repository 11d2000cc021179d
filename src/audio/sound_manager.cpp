/*
 * Plays music through one source and each interface sound through a source of its own. awake
 * settles whether this copy is the persistent one, and start begins the music only if it is. Track
 * requests go through playTrack, interface sounds through playInterfaceSound, and muting touches
 * the volume alone, so the track runs on silently.
 */
#include "audio/sound_manager.h"

#include "platform/core/persistent_instance.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::sound {

SoundManager* SoundManager::Instance(Runtime& runtime) {
    return persistentInstance<SoundManager>(runtime);
}

void SoundManager::awake() {
    if (!claimPersistentInstance(*this)) {
        // Keeps start from playing music should it still run on the object being destroyed.
        duplicate_ = true;
        runtime().destroy(&gameObject());
    }
}

// In start, not awake: the players below this object are enabled by then.
void SoundManager::start() {
    if (!duplicate_) MMBgSound();
}

void SoundManager::playTrack(const AssetRef<audio::AudioClip>& clip, float volume) {
    MyaudioSource->setEnabled(true);
    MyaudioSource->volume = volume;
    // The volume is already set at this point, so going from MMBgSound to SSBgSound, which share
    // the clip MM, lowers it from 0.6 to 0.5 without restarting the track.
    if (MyaudioSource->isPlaying() && MyaudioSource->clip() == clip) return;
    MyaudioSource->setClip(clip);
    MyaudioSource->play();
}

void SoundManager::MMBgSound() { playTrack(MM, kMenuVolume); }
void SoundManager::SSBgSound() { playTrack(MM, kSelectionVolume); }
void SoundManager::GPBgSound() { playTrack(GP, kGameplayVolume); }
void SoundManager::MuteBg() { MyaudioSource->volume = 0.0f; }
// Only sets the volume, to undo MuteBg; it does not start a source that has stopped.
void SoundManager::PlayBg() { MyaudioSource->volume = kPlayBgVolume; }

// A sound never overlaps itself: a request while it plays is dropped.
void SoundManager::playInterfaceSound(const Ref<audio::AudioSource>& player) {
    player->setEnabled(true);
    if (!player->isPlaying()) player->play();
}

void SoundManager::PlayClickSound() { playInterfaceSound(clickSound); }
void SoundManager::PlayNextSound() { playInterfaceSound(NextClickedSound); }
void SoundManager::PlayCelebration() { playInterfaceSound(Celebration); }

void SoundManager::PlayFX(Runtime&, FX) {}

// The strings are the names under which the fields and methods are registered, so a rename in C++
// can leave them as they are, while changing a string breaks data that uses it.
void SoundManager::reflect(TypeBuilder<SoundManager>& t) {
    t.field("MM", &SoundManager::MM)
        .field("GP", &SoundManager::GP)
        .field("MyaudioSource", &SoundManager::MyaudioSource)
        .field("clickSound", &SoundManager::clickSound)
        .field("NextClickedSound", &SoundManager::NextClickedSound)
        .field("Celebration", &SoundManager::Celebration)
        .field("humanHitSounds", &SoundManager::humanHitSounds)
        .field("headShot", &SoundManager::headShot)
        .field("bodyShot", &SoundManager::bodyShot)
        .field("slowMo", &SoundManager::slowMo)
        .method("MMBgSound", &SoundManager::MMBgSound)
        .method("SSBgSound", &SoundManager::SSBgSound)
        .method("GPBgSound", &SoundManager::GPBgSound)
        .method("MuteBg", &SoundManager::MuteBg)
        .method("PlayBg", &SoundManager::PlayBg)
        .method("PlayClickSound", &SoundManager::PlayClickSound)
        .method("PlayNextSound", &SoundManager::PlayNextSound)
        .method("PlayCelebration", &SoundManager::PlayCelebration);
}

}  // namespace bv::sound
