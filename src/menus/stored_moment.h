#pragma once
// A local date and time kept in six integer settings keys (prefix "olddate" + "year",
// "month", "day", "hour", "minit", "sec", then a suffix: "olddateyear1"). Used by the daily
// reward (no suffix) and the timed mode unlock ("1").

#include <ctime>
#include <optional>
#include <string_view>

#include "platform/device/local_date_time.h"

namespace bv {
class Runtime;
}

namespace bv::menus {

void storeMoment(Runtime& runtime, std::string_view suffix, const device::LocalDateTime& moment);
// The stored moment; nothing when all six keys read 0 (never stored).
std::optional<std::time_t> storedMoment(Runtime& runtime, std::string_view suffix);
// The device's clock (with its offset), to the whole second.
std::time_t deviceNow(Runtime& runtime);

}  // namespace bv::menus
