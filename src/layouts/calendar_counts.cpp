// The calendar's counts and their cache.
#include "layouts/calendar_counts.h"

#include <algorithm>
#include <vector>

#include "catalog/picture_db.h"
#include "platform/local_time.h"

namespace layouts {

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // A century is a leap year only when 400 divides it: February has 29 days in 2000 but 28 in
  // 2100.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int CatalogueTimeCounter::CountInRange(std::int64_t from, std::int64_t to) {
  std::vector<int> found;
  // The catalogue is asked in days; dividing by a double keeps the time of day, so 43200 seconds
  // become 0.5.
  m_Db.GetTimeRange(from / 86400.0, to / 86400.0, found);
  return static_cast<int>(found.size());
}

namespace {

int CountLocal(ITimeRangeCounter& counter, int y0, int m0, int d0, int y1, int m1, int d1) {
  const std::int64_t from = platform::FromLocalTime(y0, m0, d0, 0, 0, 0);
  const std::int64_t to = platform::FromLocalTime(y1, m1, d1, 23, 59, 59);
  // A date that gives a negative time, or a reversed range, counts as 0 without asking the
  // counter.
  if (from < 0 || to < from) return 0;
  return counter.CountInRange(from, to);
}

}  // namespace

void CalendarCounts::Update(int year, int month, ITimeRangeCounter& counter) {
  if (year != m_CachedYear)
    Count(year, month, true, counter);
  else if (month != m_CachedMonth)
    Count(year, month, false, counter);
  m_CachedYear = year;
  m_CachedMonth = month;
}

void CalendarCounts::Invalidate() {
  // Year 0 lies outside the calendar, so the next Update for a calendar year takes the full count.
  m_CachedYear = 0;
  m_CachedMonth = 0;
}

void CalendarCounts::Count(int year, int month, bool all, ITimeRangeCounter& counter) {
  // 2037 is refused as the year in view, yet it is still counted below as a neighbour of 2035 or
  // 2036.
  if (year < kFirstCalendarYear || year >= kLastCalendarYear || month < 1 || month > 12) return;
  if (all) {
    // Two years either side, clamped to the array: 1972 counts 1971 to 1974.
    const int last = std::min(year + 2, kLastCalendarYear);
    for (int y = std::max(year - 2, kFirstCalendarYear); y <= last; ++y)
      m_Years[static_cast<std::size_t>(y - kFirstCalendarYear)] =
          CountLocal(counter, y, 1, 1, y, 12, 31);
    for (int m = 1; m <= 12; ++m)
      m_Months[static_cast<std::size_t>(m - 1)] =
          CountLocal(counter, year, m, 1, year, m, DaysInMonth(year, m));
  }
  // Cleared first because a short month leaves the last slots unwritten: after a 30-day month
  // Day(31) must give 0.
  m_Days.fill(0);
  const int days = DaysInMonth(year, month);
  for (int d = 1; d <= days; ++d)
    m_Days[static_cast<std::size_t>(d - 1)] = CountLocal(counter, year, month, d, year, month, d);
}

int CalendarCounts::Year(int year) const {
  if (year < kFirstCalendarYear || year > kLastCalendarYear) return 0;
  return m_Years[static_cast<std::size_t>(year - kFirstCalendarYear)];
}

int CalendarCounts::Month(int month) const {
  return month >= 1 && month <= 12 ? m_Months[static_cast<std::size_t>(month - 1)] : 0;
}

int CalendarCounts::Day(int day) const {
  return day >= 1 && day <= 31 ? m_Days[static_cast<std::size_t>(day - 1)] : 0;
}

}  // namespace layouts
