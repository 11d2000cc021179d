// Sound out through SDL's dummy audio driver: the voices follow what the sources play.
#include "frontend/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace bv::frontend {
namespace {

TEST(AudioOutput, EveryPlayingAudibleSourceIsOneVoice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Runtime runtime;
  std::string why;
  auto out = AudioOutput::open(runtime.dataRoot(), why);
  ASSERT_TRUE(out) << why;
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = "click";
  clip->length = 0.3f;
  auto* first = runtime.createObject("First").addComponent<audio::AudioSource>();
  auto* second = runtime.createObject("Second").addComponent<audio::AudioSource>();
  first->setClip(clip);
  second->setClip(clip);
  first->play();
  second->play();
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 2u);
  second->mute = true;  // not audible: not mixed
  first->stop();
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 0u);
}

}  // namespace
}  // namespace bv::frontend
