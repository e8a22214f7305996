// Name patterns: codes read local time through platform/local_time.h; a time
// without a local form reads as zero dates and a clock of -1.
#include "platform/name_pattern.h"

#include <cstdio>
#include <ctime>

#include "platform/local_time.h"

namespace {

std::array<std::string, 8> g_weekday_names = {" ",   "Sun", "Mon", "Tue",
                                               "Wed", "Thu", "Fri", "Sat"};

// fmt must take exactly one int. The widths used here are minimums, so a clock value of -1 comes
// out as "-1" and a longer number is not cut.
void AppendInt(std::string& out, const char* fmt, int v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, fmt, v);
  out += buf;
}

}  // namespace

void SetLocalWeekdayNames(const std::array<std::string, 8>& names) { g_weekday_names = names; }

void SetLocalWeekdayNames(const std::string (&names)[8]) {
  for (int i = 0; i < 8; ++i) g_weekday_names[static_cast<std::size_t>(i)] = names[i];
}

// Only appends to out, so a caller can build a name code by code. The time is broken down before
// the code is looked at, even for codes that do not use it.
void AppendNamePatternCode(char code, std::string& out, std::int64_t t,
                           const std::string& source_name) {
  static constexpr const char* kEnglishWeekdays[] = {"Sun", "Mon", "Tue", "Wed",
                                                     "Thu", "Fri", "Sat"};
  std::tm tm{};
  const bool local = platform::ToLocalTime(t, tm);
  // Without a local form the date reads as zeros and the clock as -1.
  const int year = local ? tm.tm_year + 1900 : 0;
  const int month = local ? tm.tm_mon + 1 : 0;
  const int day = local ? tm.tm_mday : 0;
  const int hour = local ? tm.tm_hour : -1;
  const int minute = local ? tm.tm_min : -1;
  const int second = local ? tm.tm_sec : -1;
  // The range check keeps wday a valid index: -1 makes "w" add nothing and "W" take entry 0.
  const int wday = local && tm.tm_wday >= 0 && tm.tm_wday <= 6 ? tm.tm_wday : -1;
  switch (code) {
    case '%': out += '%'; break;
    case 'Y': AppendInt(out, "%04d", year); break;
    // 2004 % 100 is 4, padded to "04".
    case 'y': AppendInt(out, "%02d", year % 100); break;
    case 'm': AppendInt(out, "%02d", month); break;
    case 'd': AppendInt(out, "%02d", day); break;
    case 'H': AppendInt(out, "%02d", hour); break;
    case 'M': AppendInt(out, "%02d", minute); break;
    case 'S': AppendInt(out, "%02d", second); break;
    case 'w':
      if (wday >= 0) out += kEnglishWeekdays[wday];
      break;
    // The table is shifted by one against tm_wday: Tuesday is 2 there and entry 3 here.
    case 'W': out += g_weekday_names[static_cast<std::size_t>(wday + 1)]; break;
    case 'o': out += source_name; break;
    default:
      // An unknown code stays in the name as written: "%q" gives "%q".
      out += '%';
      out += code;
      break;
  }
}

// Clears out before it reads the pattern, so pattern, extension and source_name must not be the
// same string as out.
void ExpandNamePattern(std::string& out, std::int64_t file_time, const std::string& pattern,
                       std::int64_t now, const std::string& extension,
                       const std::string& source_name) {
  static const std::string kNoName;
  out.clear();
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone '%' at the end of the pattern is dropped, and so is a final "%a" with no code after
    // it.
    if (i + 1 >= n) break;
    if (pattern[i + 1] == 'a') {
      if (i + 2 >= n) break;
      // The source name is withheld here, so "%ao" adds nothing. A second 'a' is no code of its
      // own: "%aa" gives "%a".
      AppendNamePatternCode(pattern[i + 2], out, now, kNoName);
      i += 2;
    } else {
      AppendNamePatternCode(pattern[i + 1], out, file_time, source_name);
      i += 1;
    }
  }
  if (!extension.empty()) out += extension;
}

void MakeNameFromPattern(const std::string& pattern, const std::string& extension,
                         std::int64_t file_time, std::string& out) {
  ExpandNamePattern(out, file_time, pattern, platform::Now(), extension, std::string());
}
