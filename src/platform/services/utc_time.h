#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace bv::services {

using WallClock = std::chrono::system_clock;
using WallTime = WallClock::time_point;

// Where the services read the wall-clock time; tests pass a fixed or stepped clock.
using ClockFunction = std::function<WallTime()>;

// "2024-05-01T12:00:00.123Z": ISO-8601 in UTC with milliseconds, as written in traces,
// analytics lines and the remote-configuration cache.
std::string formatUtc(WallTime time);

// Milliseconds since the Unix epoch, the form kept in files.
std::int64_t toUnixMillis(WallTime time);
WallTime fromUnixMillis(std::int64_t millis);

}  // namespace bv::services
