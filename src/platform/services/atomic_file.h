#pragma once
// The services' files in the player's data folder, through the safe opens of
// platform/core/data_file.h: regular files only, no link followed, no blocking open. Anything
// else found at a name is moved aside and `trace` (when set) gets the notice.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bv::services {

// Receives notices about files moved aside; may be called on a worker thread.
using FileTrace = std::function<void(const std::string&)>;

// Replaces `path` with `contents` through a temporary file and a rename, so a crash leaves
// either the old or the new file, never half of one. Creates missing parent folders.
// Empty string on success, otherwise what failed.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                const FileTrace& trace = {});

// The whole file, or nullopt when it is absent, is not a regular file (set aside) or is
// larger than kMaxWholeFileBytes.
constexpr std::size_t kMaxWholeFileBytes = 16u << 20;
std::optional<std::string> readWholeFile(const std::filesystem::path& path, const FileTrace& trace = {});

}  // namespace bv::services
