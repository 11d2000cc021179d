/*
 * Finds the machine's memory size, first from the kernel's meminfo text, then from the page count.
 * Both routes calculate in unsigned 64-bit numbers and clamp at the end, so a size too big for an
 * int becomes the largest int.
 */
#include "platform/device/system_memory.h"

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace bv::device {

namespace {

constexpr std::string_view kMemTotal = "MemTotal:";

int clampToInt(std::uint64_t value) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  return static_cast<int>(value > kMax ? kMax : value);
}

}  // namespace

std::optional<int> parseMemTotalMb(std::string_view meminfo) {
  std::size_t start = 0;
  while (start < meminfo.size()) {
    std::size_t end = meminfo.find('\n', start);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(start, end - start);
    // Advancing before the checks lets `continue` reach the next line; after the last one, start
    // lies past the end and the loop stops.
    start = end + 1;
    if (!line.starts_with(kMemTotal)) continue;

    line.remove_prefix(kMemTotal.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kilobytes = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    // Missing digits and a number too large for 64 bits both count as malformed.
    if (error != std::errc{} || rest == line.data()) return std::nullopt;
    std::string_view unit(rest, static_cast<std::size_t>(line.data() + line.size() - rest));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    if (unit != "kB") return std::nullopt;
    // The division rounds down: 16384256 kB gives 16000 MB.
    return clampToInt(kilobytes / 1024);
  }
  return std::nullopt;
}

int readSystemMemoryMb() {
  std::ifstream file("/proc/meminfo");
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    // An unreadable file and a text that does not parse both lead to the sysconf fallback.
    if (const auto megabytes = parseMemTotalMb(text.str())) return *megabytes;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when it has no answer; this must be caught before the casts to unsigned.
  if (pages <= 0 || pageSize <= 0) return 0;
  return clampToInt(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) /
                    (1024u * 1024u));
}

}  // namespace bv::device
