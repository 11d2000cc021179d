#pragma once
// The one reader of every JSON file the game loads (scenes, prefabs, assets, the build list,
// the project and deployment configuration, remote values, catalogues, caches). It accepts
// regular files only (a directory, FIFO or device is refused without blocking), at most
// `maxBytes`, nested at most `maxDepth` arrays and objects deep, and never lets an exception
// out. Errors name the file: "<file>: not valid JSON: ...".

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/type_info.h"

namespace bv {

struct JsonLimits {
  std::size_t maxBytes = 16u << 20;
  int maxDepth = 128;
};

// Parses `text`; `name` leads the error text. A number beyond the range of a double (1e400)
// is a parse error.
std::optional<Json> parseJsonText(std::string_view text, const std::string& name, std::string& error,
                                  JsonLimits limits = {});

// Reads and parses a file. `error` starts with the path.
std::optional<Json> readJsonFile(const std::filesystem::path& path, std::string& error,
                                 JsonLimits limits = {});

// How deep arrays and objects nest in `text` (strings skipped), counted up to just past
// `limit`: for JSON that is parsed elsewhere but walked recursively afterwards.
int jsonNestingDepth(std::string_view text, int limit);

// Reads a regular file of at most `maxBytes` into `text` (the JSON reader's file checks).
// Never blocks on a FIFO or a device; `followLinks` false refuses a symbolic link as well.
bool readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                   std::string& error, bool followLinks = true);

}  // namespace bv
