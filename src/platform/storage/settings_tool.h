#pragma once

// The "settings" command of the executable: inspect and edit a settings store file.
//
//   get KEY                      prints the value; exit 1 when the key is absent
//   set [--string] KEY VALUE     VALUE is a 32-bit integer unless --string is given
//   delete KEY
//   dump                         every entry, sorted, one per line: KEY=VALUE
//
// Integers print plainly, strings in double quotes with \" \\ \n \r \t and \xNN escapes, so
// the text "5" and the integer 5 read differently and every entry stays on one line. A key
// prints plainly unless it is empty or holds '=', '"', '\\' or control characters; then it is
// quoted the same way. Exit status: 0 done, 1 failed (absent key, store unusable, commit
// failed), 2 usage error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bv::storage {

constexpr int kSettingsToolOk = 0;
constexpr int kSettingsToolFailed = 1;
constexpr int kSettingsToolUsage = 2;

// `args` are the words after "settings".
int runSettingsTool(const std::vector<std::string>& args, const std::filesystem::path& storePath,
                    std::ostream& out, std::ostream& err);

// Decimal, optional leading '-', nothing else; out-of-range values are rejected.
std::optional<std::int32_t> parseSettingInt(std::string_view text);

}  // namespace bv::storage
