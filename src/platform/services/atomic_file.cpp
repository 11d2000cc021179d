/*
 * Writes small files by filling a temporary sibling and renaming it over the target, and reads
 * whole files up to a size cap.
 */
#include "platform/services/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/json_file.h"

namespace bv::services {

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  std::error_code ec;
  // The error code is not checked here because a folder that could not be made shows up as a
  // failed open below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temporary = path;
  // The temporary file sits beside the target because a rename cannot cross file systems.
  temporary += ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return "cannot open " + temporary.string() + ": " + std::strerror(errno);
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  const int writeErrno = errno;
  // The file has to be closed before the rename, so that a failed flush leaves the old target
  // untouched.
  if (std::fclose(file) != 0 || !written) {
    std::filesystem::remove(temporary, ec);
    return "cannot write " + temporary.string() + ": " + std::strerror(written ? errno : writeErrno);
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return "cannot replace " + path.string() + ": " + ec.message();
  }
  return {};
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::string text;
  std::string error;
  if (!bv::readSmallFile(path, kMaxWholeFileBytes, text, error)) return std::nullopt;
  return text;
}

}  // namespace bv::services
