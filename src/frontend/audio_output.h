#pragma once
// Sound out: what the mixer says is sounding, played on the default SDL audio device. Once
// per frame, update() reads every playing audio source and each of its one-shots (clip,
// position, audible volume, pitch, loop; a source placed in the world fades with its distance
// from the main camera and pans to its side) and hands the device thread the voices to mix;
// a source whose position jumps (restarted, moved with setTime) is followed. A clip's samples come from
// <data root>/sounds/<clip name>.wav or .ogg when there is such a file, else they are
// synthesised (clip_file.h). Without an audio device the game runs silent.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "frontend/clip_synth.h"

namespace bv {
class Runtime;
}

namespace bv::frontend {

class AudioOutput {
 public:
  // Null, with `why` set, when no audio device can be opened.
  static std::unique_ptr<AudioOutput> open(std::filesystem::path dataRoot, std::string& why);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void update(Runtime& runtime);
  std::size_t voiceCount();

 private:
  struct Voice {
    std::shared_ptr<const ClipSamples> clip;
    double position = 0.0;  // seconds into the clip
    double length = 0.0;    // the clip's length: looping wraps here
    float volume = 1.0f;
    float pan = 0.0f;  // -1 all left .. 1 all right
    float pitch = 1.0f;
    bool loop = false;
  };
  AudioOutput() = default;
  static void fill(void* self, unsigned char* stream, int bytes);
  std::shared_ptr<const ClipSamples> samples(const std::string& name, float length);

  std::filesystem::path dataRoot_;
  unsigned device_ = 0;
  int rate_ = 48000;
  std::mutex mutex_;
  std::unordered_map<const void*, Voice> voices_;  // by audio source
  std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;
};

}  // namespace bv::frontend
