/*
 * Mixes the game's playing sounds into the stereo float stream of an SDL device. The game side
 * gathers the wanted voices from the audio sources without holding the lock, then takes the mutex
 * to merge them into the shared voice table. The device thread takes the same mutex, sums the
 * voices and moves their positions on by itself between updates. The merge therefore keeps a
 * running voice's own position unless it has strayed too far from its source.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "frontend/clip_file.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace bv::frontend {

// SDL may change only the sample rate, so the callback can rely on float stereo. The callback gets
// the object's raw address, which stays the same when the returned pointer is moved.
std::unique_ptr<AudioOutput> AudioOutput::open(std::filesystem::path dataRoot, std::string& why) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  out->dataRoot_ = std::move(dataRoot);
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::fill;
  want.userdata = out.get();
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (out->device_ == 0) {
    why = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  out->rate_ = have.freq;
  // The device opens paused; it starts only here, after the real rate is stored, because the
  // callback divides by it.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  // Closing the device ends its callbacks before the mutex and the voices are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

// One shared object is kept per clip name, which lets update() detect a change of clip by
// comparing pointers. Loading happens before update() takes the lock, so a slow file does not hold
// up the mixer.
std::shared_ptr<const ClipSamples> AudioOutput::samples(const std::string& name, float length) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  std::shared_ptr<const ClipSamples> clip = loadClipSamples(dataRoot_ / "sounds", name, length);
  clips_[name] = clip;
  return clip;
}

void AudioOutput::update(Runtime& runtime) {
  std::unordered_map<const void*, Voice> wanted;
  // The listener's ears are the main camera's: sounds placed in the world fade with their
  // distance from it and lean to the side they come from.
  const render::Camera* ears = render::Camera::main(runtime);
  const Vector3 earsAt = ears ? ears->transform().position() : Vector3::zero();
  const Vector3 earsRight = ears ? ears->transform().right() : Vector3::right();
  const auto& listener = runtime.service<audio::AudioListener>();
  for (audio::AudioSource* source : runtime.findObjectsOfType<audio::AudioSource>()) {
    const AssetRef<audio::AudioClip>& clip = source->clip();
    const bool clipSounds = clip && source->isPlaying();
    if (!clipSounds && source->oneShots().empty()) continue;
    if (source->mute || listener.paused() || source->isPaused()) continue;
    // Where the source is heard from: the same for its clip and its one-shots.
    float gain = 1.0f, pan = 0.0f;
    if (source->spatialBlend > 0.0f) {
      Vector3 toSource = source->transform().position() - earsAt;
      float distance = toSource.magnitude();
      gain = source->distanceGain(distance);
      // Within a millimetre of the ears there is no usable direction, and dividing by the distance
      // could divide by zero, so the sound stays centred.
      float side = distance > 1e-3f ? Vector3::dot(toSource / distance, earsRight) : 0.0f;
      pan = std::clamp(side, -1.0f, 1.0f) * std::clamp(source->spatialBlend, 0.0f, 1.0f) * 0.8f;
    }
    if (gain <= 0.0f) continue;
    // A volume that is not finite counts as silence. This value scales the one-shots; the clip
    // uses the source's audible volume instead.
    const float own = std::isfinite(source->volume) ? std::clamp(source->volume, 0.0f, 1.0f) : 0.0f;
    auto voice = [&](const AssetRef<audio::AudioClip>& sound, double position, float volume, bool loop) {
      Voice v;
      v.clip = samples(sound->name, sound->length);
      v.position = position;
      v.length = sound->length;
      v.volume = volume * gain;
      v.pan = pan;
      v.pitch = source->pitch;
      v.loop = loop;
      return v;
    };
    if (clipSounds && source->audibleVolume() > 0.0f) {
      wanted.emplace(source, voice(clip, source->time(), source->audibleVolume(), source->loop));
    }
    // Each one-shot is a voice of its own, known by its record in the source.
    for (const audio::AudioSource::OneShot& shot : source->oneShots()) {
      if (!shot.clip || own * shot.volumeScale <= 0.0f) continue;
      wanted.emplace(&shot, voice(shot.clip, shot.position, own * shot.volumeScale * listener.volume(), false));
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    it = wanted.count(it->first) ? std::next(it) : voices_.erase(it);
  }
  for (auto& [source, v] : wanted) {
    auto it = voices_.find(source);
    // A new voice, or one whose clip changed, is replaced whole and starts at the source's
    // position.
    if (it == voices_.end() || it->second.clip != v.clip) {
      voices_[source] = std::move(v);
      continue;
    }
    Voice& playing = it->second;
    // Follow the source when it jumped; small drift between the clocks is left alone.
    double drift = std::fabs(playing.position - v.position);
    // A wrapped loop is no jump: in a 10 second loop, a voice at 9.98 and a source at 0.03 differ
    // by 9.95, within 0.15 of the length, so the voice plays on.
    if (drift > 0.15 && !(v.loop && v.length > 0.0 && std::fabs(drift - v.length) < 0.15)) {
      playing.position = v.position;
    }
    playing.volume = v.volume;
    playing.pan = v.pan;
    playing.pitch = v.pitch;
    playing.loop = v.loop;
  }
}

std::size_t AudioOutput::voiceCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  // Voices are added onto the buffer, so it must start as silence.
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  std::lock_guard<std::mutex> lock(out->mutex_);
  const double step = 1.0 / out->rate_;
  for (auto& [source, v] : out->voices_) {
    for (int i = 0; i < frames; ++i) {
      if (v.length > 0.0 && v.position >= v.length) {
        // A finished voice stays in the table, adding nothing, until update() drops or repositions
        // it.
        if (!v.loop) break;
        v.position = std::fmod(v.position, v.length);
      }
      // Negative pitch plays backwards; a 10 second loop that reaches -0.01 continues from 9.99.
      if (v.position < 0.0) {
        if (!v.loop || v.length <= 0.0) break;
        v.position += v.length;
      }
      float s = v.clip->at(v.position) * v.volume;
      // Constant-power-ish pan: the far ear hears less, the near one a little more.
      samples[2 * i] += s * (1.0f - std::max(0.0f, v.pan) * 0.75f);
      // At pan -0.8 the right ear gets 1 - 0.6 = 0.4 of the level and the left ear all of it.
      samples[2 * i + 1] += s * (1.0f + std::min(0.0f, v.pan) * 0.75f);
      v.position += step * v.pitch;
    }
  }
  // The sum can leave the range: two voices at 0.8 make 1.6, cut to 1.
  for (int i = 0; i < frames * 2; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace bv::frontend
