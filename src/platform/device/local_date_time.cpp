/*
 * Converts between epoch seconds and local calendar fields through the C library, with localtime_r
 * one way and mktime the other.
 */
#include "platform/device/local_date_time.h"

namespace bv::device {

LocalDateTime LocalDateTime::fromTimeT(std::time_t time) {
  std::tm fields{};
  localtime_r(&time, &fields);
  LocalDateTime local;
  local.year = fields.tm_year + 1900;
  local.month = fields.tm_mon + 1;
  local.day = fields.tm_mday;
  local.hour = fields.tm_hour;
  local.minute = fields.tm_min;
  local.second = fields.tm_sec;
  local.dayOfWeek = fields.tm_wday;
  return local;
}

std::time_t LocalDateTime::toTimeT() const {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;  // let the time zone rules decide
  return std::mktime(&fields);
}

}  // namespace bv::device
