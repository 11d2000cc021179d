#pragma once
// A background voice-over: while switched on, a random clip every 5 s (the first after 4 s).

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace bv {

class BgVoiceOvers : public Behaviour {
  BV_COMPONENT(BgVoiceOvers, Behaviour)
 public:
  static constexpr float kFirstDelay = 4.0f;
  static constexpr float kPeriod = 5.0f;

  Ref<audio::AudioSource> m_Source;
  std::vector<AssetRef<audio::AudioClip>> audioClips;

  void PlayVoiceOver();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<BgVoiceOvers>& t);
};

}  // namespace bv
