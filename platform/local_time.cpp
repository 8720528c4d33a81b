/*
 * Takes the local calendar fields and the milliseconds from one reading of the system clock, so
 * both describe the same moment.
 */
#include "platform/local_time.h"

#include <chrono>
#include <ctime>

namespace plat {

LocalTime ReadLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm t{};
  localtime_r(&seconds, &t);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
          static_cast<int32_t>(ms.count()), t.tm_wday};
}

}  // namespace plat
