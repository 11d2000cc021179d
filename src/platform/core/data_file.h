#pragma once
// Files the game keeps in its data folder (the analytics log, the remote-values cache, the
// settings store's companions): whatever sits at their names may have been put there by
// someone else. Every open here takes regular files only, never follows a symbolic link and
// never blocks on a FIFO or a device; something else found at a name (a link, a FIFO, a
// device, a socket, a directory) is moved aside to "<name>.planted-<UTC stamp>[-n]" and the
// caller traces the notice. Safe from any thread (no shared state).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

// The moment as "yyyymmddThhmmssZ" (UTC), for the names of files moved aside.
std::string utcStamp();

// "a symbolic link", "a FIFO", "a directory", ... for what is at `path` (not following a
// link); empty when nothing is there or it is a regular file.
std::string plantedEntryKind(const std::filesystem::path& path);

// Moves a planted entry at `path` out of the way. Returns false, with `error`, when something
// other than a regular file is there and could not be moved; on a move, `notice` says what
// was found and where it went. Nothing there or a regular file: true, nothing changes.
bool setAsidePlanted(const std::filesystem::path& path, std::string& notice, std::string& error);

// Opens `path` for appending (created 0644 when absent) after setting aside anything planted
// there. Returns the descriptor, or -1 with `error`.
int openDataFileForAppend(const std::filesystem::path& path, std::string& notice, std::string& error);

// The whole regular file at `path` (no link followed, no blocking), at most `maxBytes`;
// nullopt when absent, planted or too large.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces `path` with `contents` through "<path><temporarySuffix>" (created afresh, after
// setting aside anything planted there) and a rename, so a crash leaves the old or the new
// file, and a link at `path` is replaced, never written through. Writers in several processes
// give each its own suffix. Creates missing parent folders. Empty string on success, otherwise
// what failed.
std::string replaceDataFile(const std::filesystem::path& path, std::string_view contents, std::string& notice,
                            std::string_view temporarySuffix = ".tmp");

}  // namespace bv
