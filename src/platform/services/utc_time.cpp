#include "platform/services/utc_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace bv::services {

std::string formatUtc(WallTime time) {
  const std::int64_t millis = toUnixMillis(time);
  // Division truncates toward zero, so -1 ms first gives second 0 and fraction -1; the correction
  // makes them -1 and 999, printed as 1969-12-31T23:59:59.999Z.
  std::int64_t seconds = millis / 1000;
  std::int64_t fraction = millis % 1000;
  if (fraction < 0) {  // before 1970: floor, not truncate
    fraction += 1000;
    seconds -= 1;
  }
  const std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char text[96];  // room for any int the compiler can imagine
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(fraction));
  return text;
}

std::int64_t toUnixMillis(WallTime time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

WallTime fromUnixMillis(std::int64_t millis) {
  // The clock counts finer than milliseconds: a stored time beyond what it can hold (a damaged
  // cache) is the clock's first or last moment instead of an overflow.
  constexpr std::int64_t kLast =
      std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::duration::max()).count();
  constexpr std::int64_t kFirst =
      std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::duration::min()).count();
  millis = std::clamp(millis, kFirst, kLast);
  return WallTime(std::chrono::duration_cast<WallClock::duration>(std::chrono::milliseconds(millis)));
}

}  // namespace bv::services
