/*
 * Plays a random particle effect and a random voice clip from one of two sets, good or bad. The
 * component registers itself with the runtime in start, and other components reach it through
 * instance. Both reactions share one audio source, and effect and voice are drawn separately, so
 * they are not paired.
 */
#include "level/emojis_and_voices.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"

namespace bv {

EmojisAndVoices* EmojisAndVoices::instance(Runtime& runtime) {
  return runtime.registeredInstance<EmojisAndVoices>();
}

void EmojisAndVoices::start() { runtime().registerInstance(this); }

void EmojisAndVoices::playEffect(const EmojiAndSoundData& data) {
  if (data.Emojis.empty()) return;
  const int pick = runtime().service<kits::RandomSource>().range(0, static_cast<int>(data.Emojis.size()));
  // An unset slot can be drawn as well; then no effect shows, but the voice is still tried.
  if (const Ref<render::ParticleSystem>& effect = data.Emojis[static_cast<size_t>(pick)]) effect->play(true);
}

const AssetRef<audio::AudioClip>* EmojisAndVoices::pickVoice(const EmojiAndSoundData& data) {
  // Null means there is nothing to play or nothing to play it on, so a caller holding a voice can
  // use audioSource without its own check.
  if (data.Voices.empty() || !audioSource) return nullptr;
  const int pick = runtime().service<kits::RandomSource>().range(0, static_cast<int>(data.Voices.size()));
  // Points into the component's own list, so the pointer holds only as long as that list is not
  // changed.
  return &data.Voices[static_cast<size_t>(pick)];
}

void EmojisAndVoices::GoodEmoji() {
  playEffect(GoodEmojiAndSound);
  if (const auto* voice = pickVoice(GoodEmojiAndSound)) audioSource->playOneShot(*voice);
}

void EmojisAndVoices::BadEmoji() {
  playEffect(BadEmojiAndSound);
  if (const auto* voice = pickVoice(BadEmojiAndSound)) {
    audioSource->setClip(*voice);
    audioSource->play();
  }
}

void EmojiAndSoundData::reflect(TypeBuilder<EmojiAndSoundData>& t) {
  t.field("Emojis", &EmojiAndSoundData::Emojis).field("Voices", &EmojiAndSoundData::Voices);
}

void EmojisAndVoices::reflect(TypeBuilder<EmojisAndVoices>& t) {
  t.field("GoodEmojiAndSound", &EmojisAndVoices::GoodEmojiAndSound)
      .field("BadEmojiAndSound", &EmojisAndVoices::BadEmojiAndSound)
      .field("audioSource", &EmojisAndVoices::audioSource)
      .method("GoodEmoji", &EmojisAndVoices::GoodEmoji)
      .method("BadEmoji", &EmojisAndVoices::BadEmoji);
}

}  // namespace bv
