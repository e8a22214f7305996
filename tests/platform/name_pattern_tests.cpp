/*
 * Expands file name patterns with fixed times and compares the resulting text. Two times go into
 * an expansion: plain codes use the file time, and codes with an "a" after the percent sign use
 * the current time. The weekday names behind %W sit in a table shared by the whole process, which
 * the fixture resets after each test so that their order does not matter.
 */
#include "platform/name_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/scoped_tz.h"

// Name patterns read local time; the fixture pins the time zone.
class NamePatterns : public ::testing::Test {
 protected:
  void TearDown() override {
    // Slot 0 is used when the time has no local form; slots 1 to 7 run from Sunday to Saturday.
    const std::string defaults[8] = {" ", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    SetLocalWeekdayNames(defaults);
  }
  ScopedTz tz_{"UTC"};
};

TEST_F(NamePatterns, CodesExpand) {
  // Wednesday 3 March 2004, 09:05:07 UTC; the current time is Sunday 1 January 2012 23:59:58.
  const std::int64_t file_time = 1078304707;
  const std::int64_t now = 1325462398;
  struct Case {
    const char* pattern;
    const char* ext;
    const char* expected;
  };
  // With these two times "%Y" gives 2004 and "%aY" gives 2012. An unknown code such as "%q" stays
  // as written, while a lone "%" or "%a" at the end is dropped.
  const std::vector<Case> cases = {
      {"%Y%m%d_%o", "", "20040303_IMG_1"},
      {"%y-%H%M%S", ".jpg", "04-090507.jpg"},
      {"%w %W", "", "Wed Wed"},
      {"%%", "", "%"},
      {"a%q", "", "a%q"},
      {"end%", ".png", "end.png"},
      {"end%a", "", "end"},
      {"%aY%am%ad %aH:%aM:%aS", "", "20120101 23:59:58"},
      {"%aw", "", "Sun"},
      {"[%ao]", "", "[]"},  // the source name belongs to the file time only
      {"%a%", "", "%"},
      {"", ".jpg", ".jpg"},
      {"写真_%d", "", "写真_03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Old text in the output shows that the expansion replaces it and does not append.
    std::string out = "stale";
    ExpandNamePattern(out, file_time, c.pattern, now, c.ext, "IMG_1");
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(NamePatterns, TimeWithoutLocalFormAndWeekdayTable) {
  std::string out;
  // A negative time has no local form: the date codes give zeros, the clock codes -1, %w nothing
  // and %W slot 0 of the table, a blank by default.
  ExpandNamePattern(out, -5, "%Y.%y.%m.%d %H:%M:%S [%w][%W]", 0, "", "");
  EXPECT_EQ(out, "0000.00.00.00 -1:-1:-1 [][ ]");

  const std::string names[8] = {"?", "日", "月", "火", "水", "木", "金", "土"};
  SetLocalWeekdayNames(names);
  ExpandNamePattern(out, 1078304707, "%W", 0, "", "");
  EXPECT_EQ(out, "水");
  ExpandNamePattern(out, -1, "%W", 0, "", "");
  EXPECT_EQ(out, "?");
  SetLocalWeekdayNames(std::array<std::string, 8>{" ", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"});
  ExpandNamePattern(out, 1078304707, "%W", 0, "", "");
  EXPECT_EQ(out, "Mi");
}

TEST_F(NamePatterns, MakeNameFromPatternUsesNowForAltCodes) {
  std::string out;
  // The call reads the clock itself, so it is bracketed by two readings: if the year turns in
  // between, the name may carry either year.
  const std::int64_t before = std::time(nullptr);
  MakeNameFromPattern("%Y-%aY%o", ".tif", 1078304707, out);
  const std::int64_t after = std::time(nullptr);
  std::tm tb{}, ta{};
  const time_t b = before, a = after;
  ::gmtime_r(&b, &tb);
  ::gmtime_r(&a, &ta);
  const std::string y1 = "2004-" + std::to_string(tb.tm_year + 1900) + ".tif";
  const std::string y2 = "2004-" + std::to_string(ta.tm_year + 1900) + ".tif";
  EXPECT_TRUE(out == y1 || out == y2) << out;
}
