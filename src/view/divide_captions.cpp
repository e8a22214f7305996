// The captions of the list groups (see divide_captions.h).
#include "view/divide_captions.h"

#include <glib.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "catalog/db_record.h"
#include "layouts/divide_kinds.h"
#include "platform/path_parts.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "view/status_text.h"

namespace view {
namespace {

namespace str = res::str;

constexpr std::int64_t kWeekSeconds = 604800;
// The first Sunday of the C epoch, 4 January 1970, is three days in.
constexpr std::int64_t kFirstSunday = 259200;

bool LocalTime(std::int64_t t, std::tm& out) {
  const std::time_t when = static_cast<std::time_t>(t);
  return localtime_r(&when, &out) != nullptr;
}

// strftime in the C locale, so month and weekday names stay English.
std::string FormatCTime(const char* format, const std::tm& tm) {
  // Created at the first call and kept for the life of the process; the global locale is left
  // untouched.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char buffer[128];
  // strftime_l returns the length written, or 0 when the text does not fit, which makes an empty
  // string.
  const std::size_t n = strftime_l(buffer, sizeof buffer, format, &tm, c_locale);
  return std::string(buffer, n);
}

// A weekday outside 0 to 6 falls back to entry 0, which keeps the index inside the table.
const std::string& WeekdayName(const std::tm& tm) {
  const int entry = tm.tm_wday >= 0 && tm.tm_wday < 7 ? tm.tm_wday + 1 : 0;
  return res::g_WeekdayNames[static_cast<std::size_t>(entry)];
}

// "2024.3.9(土)": year, month, day and weekday name.
std::string JapaneseDay(const std::tm& tm) {
  return res::FormatText("%d.%d.%d(%s)", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         WeekdayName(tm).c_str());
}

// The last three characters (code points) of the path, upper-cased.
std::string ExtensionCaption(const std::string& path) {
  // Walks back over UTF-8 bytes; continuation bytes (10xxxxxx) are not counted, so a character is
  // never cut in half. The dot has no special role: "a.jpeg" gives "PEG" and "a.gz" gives ".GZ".
  std::size_t start = path.size();
  for (int chars = 0; chars < 3 && start > 0;) {
    --start;
    if ((static_cast<unsigned char>(path[start]) & 0xC0) != 0x80) ++chars;
  }
  std::string tail = path.substr(start);
  // Only ASCII letters change, so the bytes of multibyte characters stay intact.
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return tail;
}

// The English flag chooses between the C-locale formats and the numeric Japanese forms; the year
// looks the same in both. An unknown kind gives an empty caption.
std::string TimeCaption(int kind, std::int64_t t, bool english) {
  std::tm tm{};
  if (!LocalTime(t, tm)) return {};
  switch (kind) {
    case layouts::kDivideYear:
      return res::FormatText("%d", tm.tm_year + 1900);
    case layouts::kDivideMonth:
      return english ? FormatCTime("%B %Y", tm)
                     : res::FormatText("%d.%d", tm.tm_year + 1900, tm.tm_mon + 1);
    case layouts::kDivideDay:
      return english ? FormatCTime("%a %b %d %Y", tm) : JapaneseDay(tm);
    case layouts::kDivideHour:
      return english ? FormatCTime("%I%p %a %b %d %Y", tm)
                     : JapaneseDay(tm) + res::FormatText(" %d:00-%d:59", tm.tm_hour, tm.tm_hour);
    case layouts::kDivideWeek: {
      // localtime_r is not required to set the global timezone, so tzset must come before it is
      // read. That value is the standard offset, without summer time.
      tzset();
      const WeekBounds week = WeekOf(t, timezone);
      std::tm first{}, last{};
      if (!LocalTime(week.first, first) || !LocalTime(week.last, last)) return {};
      if (english) return FormatCTime("%a %b %d %Y", first) + " - " + FormatCTime("%a %b %d %Y", last);
      return JapaneseDay(first) + "-" + JapaneseDay(last);
    }
    default:
      return {};
  }
}

}  // namespace

// Shifts t to local time counted from the first Sunday, finds the week number and shifts back.
// With t 0 and offset 0, local is -259200; the division gives 0, the negative remainder lowers it
// to -1, and the week runs from -345600 to 259199, Sunday 28 December 1969 to Saturday 3 January
// 1970.
WeekBounds WeekOf(std::int64_t t, long seconds_west) {
  // Floor division, so that times before the first Sunday fall in their own week.
  const std::int64_t local = t - seconds_west - kFirstSunday;
  std::int64_t weeks = local / kWeekSeconds;
  if (local % kWeekSeconds < 0) --weeks;
  WeekBounds out;
  out.first = weeks * kWeekSeconds + seconds_west + kFirstSunday;
  // The last second belongs to the week, hence the minus one; the next week starts one second
  // later.
  out.last = out.first + kWeekSeconds - 1;
  return out;
}

// Dividing before multiplying is what rounds down to the bucket: 250 becomes 200 and 20000 becomes
// 10 kilobytes. Sizes from 1025 to 10239 show as 0 kilobytes, and 1048576 still shows as 1020.
std::string FileSizeCaption(std::uint32_t bytes) {
  // The buckets are those of log(bytes) / log(1024) at most 1 and at most 2.
  if (bytes <= 99) return res::FormatStr(str::kCaptionBytes, static_cast<int>(bytes / 10 * 10));
  if (bytes <= 1024) return res::FormatStr(str::kCaptionBytes, static_cast<int>(bytes / 100 * 100));
  if (bytes <= 1048576) return res::FormatStr(str::kCaptionKilobytes, static_cast<int>(bytes / 10240 * 10));
  return res::FormatStr(str::kCaptionMegabytes, bytes / 1048576.0);
}

// CatalogueListSource uses this text as the group key, so records whose captions read the same
// share a key. Changing the rounding or format of a caption therefore also changes the grouping.
std::string DivideKeyText(int divide_kind, const catalog::DbRecord& record, bool english) {
  switch (divide_kind) {
    case layouts::kDivideRating:
      return RatingName(record.Rating());
    case layouts::kDivideFileSize:
      return FileSizeCaption(record.m_FileSize);
    case layouts::kDividePixelSize:
      // The cast comes first so that the product is computed in double and cannot overflow an int;
      // 4000 x 3000 gives 12.0.
      return res::FormatStr(str::kCaptionMegapixels,
                             static_cast<double>(record.m_Width) * record.m_Height / 1000 / 1000);
    case layouts::kDivideFormat:
      return ExtensionCaption(record.m_Path);
    case layouts::kDivideViewCount:
      return res::FormatStr(str::kCaptionOpenCount, static_cast<int>(record.m_OpenCount));
    case layouts::kDivideAspectRatio: {
      // A picture without a stored height counts as square.
      const double aspect =
          record.m_Height == 0 ? 1.0 : static_cast<double>(record.m_Width) / record.m_Height;
      return res::FormatStr(str::kCaptionAspectRatio, aspect);
    }
    case layouts::kDivideFolder:
      return GetFolderPart(record.m_Path);
    // The time kinds arrive here together with unknown codes, which TimeCaption turns into an
    // empty text.
    default:
      return TimeCaption(divide_kind, record.m_Time, english);
  }
}

// The static is filled by the first call, so a later change of the folder or of HOME goes
// unnoticed. It is empty when neither source gives a folder, and StripPicturesPrefix then leaves
// captions alone.
const std::string& PicturesFolderPrefix() {
  static const std::string prefix = [] {
    std::string dir;
    if (const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
        pictures && *pictures) {
      dir = pictures;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      dir = std::string(home) + "/Pictures";
    } else {
      return std::string();
    }
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // Trailing slashes are gone by now, so exactly one ends the prefix. It keeps a sibling such as
    // "Pictures2" from matching.
    return dir + "/";
  }();
  return prefix;
}

// A caption equal to the prefix becomes empty.
std::string StripPicturesPrefix(const std::string& caption, const std::string& prefix) {
  if (!prefix.empty() && caption.compare(0, prefix.size(), prefix) == 0)
    return caption.substr(prefix.size());
  return caption;
}

}  // namespace view
