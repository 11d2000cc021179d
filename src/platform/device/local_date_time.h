#pragma once

// Calendar fields of a moment in the local time zone, to the second.

#include <ctime>

namespace bv::device {

struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60
  int dayOfWeek = 4;  // 0 = Sunday .. 6 = Saturday

  [[nodiscard]] static LocalDateTime fromTimeT(std::time_t time);
  // The moment these fields name in the local time zone; out-of-range fields are
  // normalised (day 32 is the first of the next month). dayOfWeek is not read.
  [[nodiscard]] std::time_t toTimeT() const;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace bv::device
