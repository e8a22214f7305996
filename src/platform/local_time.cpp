// Local time through the C library's time zone, read once with tzset.
#include "platform/local_time.h"

#include <mutex>
#include <time.h>

namespace platform {

void InitTimeZone() {
  static std::once_flag once;
  std::call_once(once, [] { tzset(); });
}

bool ToLocalTime(std::int64_t t, std::tm& out) {
  if (t < 0) return false;
  // localtime_r need not read the zone by itself, so tzset must have run first.
  InitTimeZone();
  const std::time_t tt = static_cast<std::time_t>(t);
  // Where time_t has 32 bits the cast would cut a large value; the round trip finds that.
  if (static_cast<std::int64_t>(tt) != t) return false;
  std::tm tm{};
  if (localtime_r(&tt, &tm) == nullptr) return false;
  out = tm;
  return true;
}

std::int64_t FromLocalTime(int year, int month, int day, int hour, int minute, int second) {
  InitTimeZone();
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0: March 2004 is stored as 104 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = mktime(&tm);
  return static_cast<std::int64_t>(t);
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace platform
