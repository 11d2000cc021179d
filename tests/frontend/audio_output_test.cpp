// Sound out through SDL's dummy audio driver: the voices follow what the sources play.
#include "frontend/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/core/runtime.h"

namespace bv::frontend {
namespace {

TEST(AudioOutput, EveryPlayingAudibleSourceIsOneVoice) {
  // Set before the output opens, since SDL reads the variable when it starts its audio; the dummy
  // driver needs no sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Runtime runtime;
  std::string why;
  auto out = AudioOutput::open(runtime.dataRoot(), why);
  ASSERT_TRUE(out) << why;
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = "click";
  clip->length = 0.3f;
  auto* first = runtime.createObject("First").addComponent<audio::AudioSource>();
  // Both sources share one clip, so the count of 2 shows that voices are kept per source, not per
  // clip.
  auto* second = runtime.createObject("Second").addComponent<audio::AudioSource>();
  first->setClip(clip);
  second->setClip(clip);
  first->play();
  second->play();
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 2u);
  // Two ways to lose a voice in one update: this source is muted without being stopped, the other
  // is stopped, and the count goes from 2 to 0.
  second->mute = true;  // not audible: not mixed
  first->stop();
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 0u);
}

TEST(AudioOutput, OneShotsSoundAndPlacedSourcesFallSilentOutOfEarshot) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Runtime runtime;
  std::string why;
  auto out = AudioOutput::open(runtime.dataRoot(), why);
  ASSERT_TRUE(out) << why;
  GameObject& ears = runtime.createObject("Ears");
  ears.setTag("MainCamera");
  ears.addComponent<render::Camera>();
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = "explosion_a";
  clip->length = 2.0f;
  GameObject& blast = runtime.createObject("Blast");
  auto* source = blast.addComponent<audio::AudioSource>();
  source->playOnAwake = false;
  // Fully placed in space, so that distance to the camera matters.
  source->spatialBlend = 1.0f;
  source->maxDistance = 100.0f;
  source->playOneShot(clip);
  source->playOneShot(clip);
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 2u);  // both one-shots, no clip of its own
  // 150 units from the camera at the origin, past the maxDistance of 100. The runtime isn't ticked
  // in between and the clip lasts 2 s, so distance silences both one-shots, not their end.
  blast.transform().setPosition({0, 0, 150});
  out->update(runtime);
  EXPECT_EQ(out->voiceCount(), 0u);
}

}  // namespace
}  // namespace bv::frontend
