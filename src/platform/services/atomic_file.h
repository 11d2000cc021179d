#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bv::services {

// Replaces `path` with `contents` through a temporary file and a rename, so a crash leaves
// either the old or the new file, never half of one. Creates missing parent folders.
// Empty string on success, otherwise what failed.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The whole file, or nullopt when it cannot be read, is not a regular file or is larger than
// kMaxWholeFileBytes.
constexpr std::size_t kMaxWholeFileBytes = 16u << 20;
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace bv::services
