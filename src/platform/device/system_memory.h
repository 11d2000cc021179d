#pragma once

// Physical memory of the machine in MB (1 MB = 1024 kB), as phones report it.

#include <optional>
#include <string_view>

namespace bv::device {

// MemTotal of a /proc/meminfo text; nothing when the line is missing or malformed.
[[nodiscard]] std::optional<int> parseMemTotalMb(std::string_view meminfo);

// /proc/meminfo, else sysconf; 0 when neither answers.
[[nodiscard]] int readSystemMemoryMb();

}  // namespace bv::device
