/*
 * Checks the conversion between seconds since the epoch and local calendar fields in both
 * directions. The cases run under a time zone set through TZ, so the expected hours do not depend
 * on the machine.
 */
#include "platform/local_time.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Runs a test under a fixed time zone and puts the old one back.
class FixedZone {
 public:
  explicit FixedZone(const char* tz) {
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FixedZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      // An unset TZ means the system's zone while an empty one does not, so the variable is
      // removed and not set to "".
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(LocalTime, NegativeTimeHasNoLocalForm) {
  std::tm tm{};
  tm.tm_year = 77;
  EXPECT_FALSE(platform::ToLocalTime(-1, tm));
  EXPECT_FALSE(platform::ToLocalTime(-86400LL * 365, tm));
  EXPECT_EQ(tm.tm_year, 77);  // untouched
}

TEST(LocalTime, BreaksAndBuildsInTheZone) {
  // POSIX counts zones westward, so "JST-9" lies nine hours ahead of UTC and time 0 reads 09:00.
  FixedZone zone("JST-9");
  struct Case {
    std::int64_t t;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {0, 1970, 1, 1, 9, 0, 0},
      {1078272000, 2004, 3, 3, 9, 0, 0},
      {951782400 + 86399, 2000, 3, 1, 8, 59, 59},  // 2000-02-29 23:59:59 UTC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    std::tm tm{};
    ASSERT_TRUE(platform::ToLocalTime(c.t, tm));
    EXPECT_EQ(tm.tm_year + 1900, c.year);
    EXPECT_EQ(tm.tm_mon + 1, c.month);
    EXPECT_EQ(tm.tm_mday, c.day);
    EXPECT_EQ(tm.tm_hour, c.hour);
    EXPECT_EQ(tm.tm_min, c.minute);
    EXPECT_EQ(tm.tm_sec, c.second);
    EXPECT_EQ(platform::FromLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.t);
  }
}

TEST(LocalTime, NowIsPositive) { EXPECT_GT(platform::Now(), 1600000000); }

}  // namespace
