/*
 * Enabling starts a named repeating call that picks a clip and plays it on m_Source; disabling
 * cancels it by the same name.
 */
#include "level/bg_voice_overs.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"

namespace bv {

void BgVoiceOvers::onEnable() { invokeRepeating("PlayVoiceOver", kFirstDelay, kPeriod); }
// Repeating calls outlive a switched-off object; this one stops with it.
void BgVoiceOvers::onDisable() { cancelInvoke("PlayVoiceOver"); }

void BgVoiceOvers::PlayVoiceOver() {
  // Without a source or clips this call does nothing, but the repetition goes on, so clips added
  // later are picked up.
  if (!m_Source || audioClips.empty()) return;
  const int pick = runtime().service<kits::RandomSource>().range(0, static_cast<int>(audioClips.size()));
  m_Source->setEnabled(true);
  m_Source->setClip(audioClips[static_cast<size_t>(pick)]);
  m_Source->play();
}

void BgVoiceOvers::reflect(TypeBuilder<BgVoiceOvers>& t) {
  t.field("m_Source", &BgVoiceOvers::m_Source)
      .field("audioClips", &BgVoiceOvers::audioClips)
      .method("PlayVoiceOver", &BgVoiceOvers::PlayVoiceOver);
}

}  // namespace bv
