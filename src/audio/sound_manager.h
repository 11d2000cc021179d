#pragma once

// The one persistent player of the background music and the menu interface sounds. The first
// manager to wake registers itself as the instance and survives scene loads; a later one (a
// copy in a scene loaded again) destroys its own object. The survivor starts the menu track.
// Screens ask for their track when shown; the track only restarts when it changes.

#include <array>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace bv::sound {

enum class FX { HeadShot = 0, BodyShot = 1, SlowMo = 2 };
inline std::array<const char*, 3> bvEnumNames(FX) { return {"HeadShot", "BodyShot", "SlowMo"}; }

class SoundManager : public Behaviour {
    BV_COMPONENT(SoundManager, Behaviour)
public:
    static constexpr float kMenuVolume = 0.6f;
    static constexpr float kSelectionVolume = 0.5f;
    static constexpr float kGameplayVolume = 0.45f;
    static constexpr float kPlayBgVolume = 0.8f;

    AssetRef<audio::AudioClip> MM;  // menu track
    AssetRef<audio::AudioClip> GP;  // gameplay track
    Ref<audio::AudioSource> MyaudioSource;  // the music player
    Ref<audio::AudioSource> clickSound;
    Ref<audio::AudioSource> NextClickedSound;
    Ref<audio::AudioSource> Celebration;
    // Held for other components; the manager does not play these.
    std::vector<Ref<audio::AudioSource>> humanHitSounds;
    Ref<audio::AudioSource> headShot;
    Ref<audio::AudioSource> bodyShot;
    Ref<audio::AudioSource> slowMo;

    // The registered manager, else the first one in the loaded scenes (then registered and
    // kept across scene loads); null when there is none.
    static SoundManager* Instance(Runtime& runtime);

    void MMBgSound();
    void SSBgSound();
    void GPBgSound();
    void MuteBg();
    void PlayBg();
    void PlayClickSound();
    void PlayNextSound();
    void PlayCelebration();
    // Accepts the request; these effects have no sound of their own.
    static void PlayFX(Runtime& runtime, FX fx);

    void awake() override;
    void start() override;

    static void reflect(TypeBuilder<SoundManager>& t);

private:
    void playTrack(const AssetRef<audio::AudioClip>& clip, float volume);
    static void playInterfaceSound(const Ref<audio::AudioSource>& player);

    bool duplicate_ = false;
};

}  // namespace bv::sound
