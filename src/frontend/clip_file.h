#pragma once
// The samples a clip plays: <sounds folder>/<clip name>.ogg or .wav when such a file exists
// and decodes (the repository's sounds are written by tools/sounds), else synthesised from
// the clip's name and length (clip_synth.h). A file shorter than its clip is a loop (music)
// and repeats over the clip's length. Only plain names (letters, digits, '_', '-') are
// looked up on disk.

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/clip_synth.h"

namespace bv::frontend {

// Null when there is no readable file for the clip.
std::shared_ptr<ClipSamples> decodeClipFile(const std::filesystem::path& soundsFolder, const std::string& name,
                                            float lengthSeconds);

std::shared_ptr<const ClipSamples> loadClipSamples(const std::filesystem::path& soundsFolder,
                                                   const std::string& name, float lengthSeconds);

}  // namespace bv::frontend
