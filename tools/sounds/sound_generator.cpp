// Writes a sound file for every audio clip the content names: it reads the scenes and prefabs
// under DATA (scenes/*.json, prefabs/*.json, prefabs/effects/*.json), collects each AudioClip
// by name (the longest length any reference gives it, and whether a voice-over field or object refers to it), and
// writes DATA/sounds/<name>.wav (mono, 16-bit, 22,050 Hz). Sound files no clip names any more
// are removed. Rerun it after content adds clips; the committed files are checked by a test.
//
//   bv_sound_gen DATA             write the sounds
//   bv_sound_gen --check DATA     exit 1 when a file is missing, differs, or is left over
//   bv_sound_gen --list DATA      print each clip with its kind and length

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sound_synth.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using bv::tools::SoundRequest;

bool containsVoice(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("voice") != std::string::npos;
}

// A clip name becomes a file name: plain letters, digits, '_' and '-' only.
bool isPlainClipName(const std::string& name) {
  return !name.empty() && name.size() <= 100 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

struct ClipCatalogue {
  std::map<std::string, SoundRequest> clips;
  std::vector<std::string> errors;

  // `voicePath`: a field or object on the way here names a voice-over.
  void walk(const Json& value, bool voicePath, const std::string& file) {
    if (value.is_object()) {
      if (value.value("type", "") == "AudioClip") add(value, voicePath, file);
      bool voiceObject = voicePath || (value.contains("name") && value["name"].is_string() &&
                                       containsVoice(value["name"].get<std::string>()));
      for (const auto& [key, child] : value.items()) walk(child, voiceObject || containsVoice(key), file);
    } else if (value.is_array()) {
      for (const Json& child : value) walk(child, voicePath, file);
    }
  }

  void add(const Json& clip, bool voiceOver, const std::string& file) {
    std::string name = clip.value("name", "");
    double length = clip.contains("length") && clip["length"].is_number() ? clip["length"].get<double>() : 0.0;
    if (!isPlainClipName(name)) {
      errors.push_back(file + ": AudioClip name '" + name + "' is not a plain file name");
      return;
    }
    if (!std::isfinite(length) || length < 0.0 || length > 600.0) {
      errors.push_back(file + ": AudioClip '" + name + "' has a length outside 0..600 s");
      return;
    }
    SoundRequest& r = clips[name];
    r.name = name;
    r.length = std::max(r.length, length);
    r.voiceOver = r.voiceOver || voiceOver;
  }
};

ClipCatalogue collectClips(const fs::path& data) {
  ClipCatalogue catalogue;
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "prefabs", "prefabs/effects"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / folder, ec)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) {
      catalogue.errors.push_back(file.string() + ": not readable JSON");
      continue;
    }
    catalogue.walk(json, false, file.filename().string());
  }
  return catalogue;
}

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A canonical RIFF/WAVE file: PCM, one channel, 16-bit.
std::string wavFile(const std::vector<double>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, bv::tools::kSoundRate);
  put32(out, bv::tools::kSoundRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (double s : samples) {
    long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

std::vector<fs::path> leftOverSounds(const fs::path& sounds, const std::map<std::string, SoundRequest>& clips) {
  std::vector<fs::path> left;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sounds, ec)) {
    if (entry.path().extension() == ".wav" && !clips.count(entry.path().stem().string())) left.push_back(entry.path());
  }
  std::sort(left.begin(), left.end());
  return left;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "usage: bv_sound_gen [--check | --list] DATA\n";
  std::string mode = argc == 3 ? argv[1] : "";
  if (!(argc == 2 || (argc == 3 && (mode == "--check" || mode == "--list")))) {
    std::cerr << usage;
    return 2;
  }
  const fs::path data = argv[argc - 1];
  const fs::path sounds = data / "sounds";
  ClipCatalogue catalogue = collectClips(data);
  for (const std::string& e : catalogue.errors) std::cerr << e << "\n";
  if (!catalogue.errors.empty()) return 2;
  if (catalogue.clips.empty()) {
    std::cerr << data.string() << ": no scene or prefab names an audio clip\n";
    return 2;
  }

  if (mode == "--list") {
    for (const auto& [name, r] : catalogue.clips) {
      std::cout << name << " " << bv::tools::soundKindName(bv::tools::soundKindOf(r)) << " " << r.length << "\n";
    }
    return 0;
  }
  if (mode == "--check") {
    int stale = 0;
    for (const auto& [name, r] : catalogue.clips) {
      fs::path file = sounds / (name + ".wav");
      if (readFile(file) != wavFile(bv::tools::synthesiseSound(r))) {
        std::cerr << file.string() << " is missing or stale\n";
        ++stale;
      }
    }
    for (const fs::path& left : leftOverSounds(sounds, catalogue.clips)) {
      std::cerr << left.string() << " is left over: no clip names it\n";
      ++stale;
    }
    if (stale) std::cerr << "run bv_sound_gen " << data.string() << " to write the sounds again\n";
    return stale ? 1 : 0;
  }

  std::error_code ec;
  fs::create_directories(sounds, ec);
  for (const auto& [name, r] : catalogue.clips) {
    std::ofstream out(sounds / (name + ".wav"), std::ios::binary);
    out << wavFile(bv::tools::synthesiseSound(r));
    if (!out) {
      std::cerr << "cannot write " << (sounds / (name + ".wav")).string() << "\n";
      return 1;
    }
  }
  for (const fs::path& left : leftOverSounds(sounds, catalogue.clips)) fs::remove(left, ec);
  return 0;
}
