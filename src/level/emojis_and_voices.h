#pragma once
// Emoji reactions with voices: a good one at a checkpoint, a bad one at a collision. One in
// the gameplay scene; it registers itself when it starts.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace bv {

struct EmojiAndSoundData {
  BV_RECORD(EmojiAndSoundData)
  std::vector<Ref<render::ParticleSystem>> Emojis;
  std::vector<AssetRef<audio::AudioClip>> Voices;
  static void reflect(TypeBuilder<EmojiAndSoundData>& t);
};

class EmojisAndVoices : public Behaviour {
  BV_COMPONENT(EmojisAndVoices, Behaviour)
 public:
  // The scene's one, set when it starts; null before that or when there is none.
  static EmojisAndVoices* instance(Runtime& runtime);

  EmojiAndSoundData GoodEmojiAndSound;
  EmojiAndSoundData BadEmojiAndSound;
  Ref<audio::AudioSource> audioSource;

  // A random good effect, and a random good voice on top of what plays.
  void GoodEmoji();
  // A random bad effect, and a random bad voice replacing what plays.
  void BadEmoji();

  void start() override;

  static void reflect(TypeBuilder<EmojisAndVoices>& t);

 private:
  void playEffect(const EmojiAndSoundData& data);
  const AssetRef<audio::AudioClip>* pickVoice(const EmojiAndSoundData& data);
};

}  // namespace bv
