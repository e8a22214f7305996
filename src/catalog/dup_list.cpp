// The similar-image tool's list file (dup_list.h).
#include "catalog/dup_list.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "catalog/picture_db.h"
#include "platform/file_io.h"

namespace catalog {
namespace {

// Longest part of the list's first line that ParseDupList keeps; the rest of that line is skipped.
constexpr std::size_t kMaxHeaderBytes = 8191;
constexpr std::string_view kMagic = "MORVU_DUPLIST ";

// asctime's text without its line end, English names whatever the locale.
std::string AscTime(std::time_t now) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  // Local time, so the same moment gives different text in different time zones.
  localtime_r(&now, &tm);
  char text[64];
  // The day is padded to three columns, which gives two blanks before a single digit, as in "Mon
  // Jan  1 09:05:00 2024".
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[tm.tm_wday % 7],
                kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                1900 + tm.tm_year);
  return text;
}

// The next line of `bytes` from `pos` without its line end; false at the end.
bool NextLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  std::size_t end = bytes.find('\n', pos);
  // A last line without a line end still counts; pos then lies past the end and the next call
  // answers false.
  if (end == std::string_view::npos) end = bytes.size();
  line = bytes.substr(pos, end - pos);
  pos = end + 1;
  // Removing the CR lets files with either CRLF or LF line ends be read.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

}  // namespace

std::string FormatDupList(const std::vector<DbRecord>& records, std::time_t now) {
  std::string out;
  out += kMagic;
  // The count is of all records given, including those the loop below leaves out.
  out += std::to_string(records.size()) + " " + AscTime(now) + "\r\n\r\n";
  for (const DbRecord& r : records) {
    // The unsigned comparison drops negative scores along with those at or above the limit, as -1
    // becomes 4294967295.
    if (static_cast<std::uint32_t>(r.m_Score) >= static_cast<std::uint32_t>(SCORE_NOT_SIMILAR)) continue;
    // A line break in the path would split the entry into two lines on reading.
    if (r.m_Path.find_first_of("\r\n") != std::string::npos) continue;
    out += std::to_string(r.m_Score) + " " + r.m_Path + "\r\n";
  }
  return out;
}

DupListContent ParseDupList(std::string_view bytes, int record_count) {
  DupListContent content;
  std::size_t pos = 0;
  std::string_view line;
  if (!NextLine(bytes, pos, line)) return content;
  content.header = std::string(line.substr(0, kMaxHeaderBytes));
  // If there is no second line, the loop below ends at once and only the header is returned.
  NextLine(bytes, pos, line);  // the empty second line
  const std::int32_t limit = NotListedKey(record_count);
  while (NextLine(bytes, pos, line)) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0) continue;
    std::int32_t group = 0;
    const char* first = line.data();
    const char* last = line.data() + blank;
    const auto [end, ec] = std::from_chars(first, last, group);
    // The whole text before the blank must be a number, so "12x" is skipped, as is a group outside
    // 0 to limit - 1.
    if (ec != std::errc() || end != last || group < 0 || group >= limit) continue;
    // Only the first blank separates, so "3 /pics/a b.jpg" gives group 3 and the path "/pics/a
    // b.jpg" with its blank.
    content.entries.push_back({group, std::string(line.substr(blank + 1))});
  }
  return content;
}

bool WriteDupList(CPictureDb& db, const std::string& folder, std::time_t now) {
  // Runs before formatting because FormatDupList writes each m_Path as it stands.
  db.RestorePaths();
  return platform::WriteFileAtomic(folder + kDupListFileName, FormatDupList(db.Records(), now));
}

bool ReadDupList(CPictureDb& db, const std::string& folder, std::string* header) {
  const std::optional<std::string> bytes = platform::ReadFileText(folder + kDupListFileName);
  // Returns before any score is touched, so an unreadable file leaves the previous scores in
  // place.
  if (!bytes) return false;
  const DupListContent content = ParseDupList(*bytes, db.GetRecordCount());
  if (header != nullptr) *header = content.header;
  db.MarkResort();
  db.EnsurePathOrder(nullptr);  // fills empty paths, which the look-up needs
  const std::int32_t not_listed = NotListedKey(db.GetRecordCount());
  // Every score is reset before the entries are applied, so a record missing from the list does
  // not keep an old score. An empty file therefore marks all records as not listed and still
  // answers true.
  for (int i = 0; i < db.GetRecordCount(); ++i) db.SetScore(i, not_listed);
  for (const DupListEntry& entry : content.entries) {
    const int index = db.FindPathSorted(entry.path);
    // Entries whose path is not found are passed over; if a path is listed twice, the later group
    // wins.
    if (db.IsValidIndex(index)) db.SetScore(index, entry.group);
  }
  return true;
}

}  // namespace catalog
