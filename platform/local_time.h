// The local date and time, as the calendar functions of scripts read it.
#pragma once
#include <cstdint>

namespace plat {

struct LocalTime {
  int32_t year = 0, month = 0, day = 0;  // month 1-12, day of the month 1-31
  int32_t hour = 0, minute = 0, second = 0, milliseconds = 0;
  int32_t weekday = 0;  // 0 Sunday
};

LocalTime ReadLocalTime();

}  // namespace plat
