/*
 * Turns a sound file into mono float samples, or falls back to synthesis. loadClipSamples() asks
 * decodeClipFile() first, and a null from there, for whatever reason, leads to synthesiseClip(),
 * so its callers always get samples. Both decoders keep the file's own sample rate, because
 * ClipSamples::at() looks samples up by time.
 */
#include "frontend/clip_file.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <stb_vorbis.h>

namespace bv::frontend {

namespace {

// Dots and path separators are refused, so a clip name cannot lead out of the sounds folder. The
// lambda takes an unsigned char because std::isalnum is undefined for negative values.
bool isPlainClipFileName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

std::shared_ptr<ClipSamples> decodeOggClip(const std::filesystem::path& file) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
  if (frames <= 0 || channels <= 0 || rate <= 0) {
    // `data` is still null if the decoder allocated nothing, and freeing null does nothing.
    std::free(data);
    return nullptr;
  }
  auto clip = std::make_shared<ClipSamples>();
  clip->sampleRate = rate;
  clip->mono.resize(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    float sum = 0.0f;
    // Scales 16-bit samples to -1..1 and averages the channels: 16384 on the left and 0 on the
    // right give 0.25.
    for (int c = 0; c < channels; ++c) sum += data[i * channels + c] / 32768.0f;
    clip->mono[static_cast<std::size_t>(i)] = sum / static_cast<float>(channels);
  }
  std::free(data);
  return clip;
}

std::shared_ptr<ClipSamples> decodeWavClip(const std::filesystem::path& file) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return nullptr;
  SDL_AudioCVT cvt;
  if (spec.freq <= 0 ||
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place and may need more room on the way than the input takes, hence the
  // multiple of its length.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  auto clip = std::make_shared<ClipSamples>();
  clip->sampleRate = spec.freq;
  // len_cvt is filled in only by a conversion; a file already in mono floats keeps its original
  // length.
  int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
  clip->mono.resize(static_cast<std::size_t>(bytes) / sizeof(float));
  std::memcpy(clip->mono.data(), work.data(), clip->mono.size() * sizeof(float));
  return clip;
}

}  // namespace

std::shared_ptr<ClipSamples> decodeClipFile(const std::filesystem::path& soundsFolder, const std::string& name,
                                            float lengthSeconds) {
  if (!isPlainClipFileName(name)) return nullptr;
  std::error_code ec;
  std::shared_ptr<ClipSamples> clip;
  // The .ogg file wins when both exist, and if it fails to decode the .wav is not tried. The error
  // code keeps exists() from throwing.
  if (std::filesystem::exists(soundsFolder / (name + ".ogg"), ec)) {
    clip = decodeOggClip(soundsFolder / (name + ".ogg"));
  } else if (std::filesystem::exists(soundsFolder / (name + ".wav"), ec)) {
    clip = decodeWavClip(soundsFolder / (name + ".wav"));
  }
  if (!clip || clip->mono.empty()) return nullptr;
  // A loop written shorter than the clip (music) plays over and over for the clip's length.
  double fileSeconds = static_cast<double>(clip->mono.size()) / clip->sampleRate;
  // The 0.01 s allows for rounding in the lengths: a file of 59.995 s for a clip of 60 s plays
  // once, one of 8 s repeats.
  clip->repeating = fileSeconds + 0.01 < lengthSeconds;
  return clip;
}

std::shared_ptr<const ClipSamples> loadClipSamples(const std::filesystem::path& soundsFolder,
                                                   const std::string& name, float lengthSeconds) {
  if (std::shared_ptr<ClipSamples> file = decodeClipFile(soundsFolder, name, lengthSeconds)) return file;
  return std::make_shared<ClipSamples>(synthesiseClip(name, lengthSeconds));
}

}  // namespace bv::frontend
