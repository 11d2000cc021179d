#pragma once
// A folder of the fuzz process's own under $TMPDIR (scripts/fuzz points it at /dev/shm), made
// on first use, for targets that must hand their input to a reader as a file.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bv::fuzz {

inline const std::filesystem::path& tempFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bv-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace bv::fuzz
