// Local time from the C library's time zone. A negative time has no local form.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Reads the time zone (tzset); called once at start.
void InitTimeZone();
// Breaks a C time into local time; false for a negative time or one localtime_r refuses.
bool ToLocalTime(std::int64_t t, std::tm& out);
// The C time of a local date and time (mktime with the daylight flag left to the
// C library); -1 when it has no C time.
std::int64_t FromLocalTime(int year, int month, int day, int hour, int minute, int second);
// The current C time in seconds.
std::int64_t Now();

}  // namespace platform
