// The picture counts the calendar shows, per year (1971..2037), per month of
// the year in view and per day of the month in view, kept between paints:
// counted again only when the year or month in view changes, or after the
// catalogue changed (Invalidate). Counting goes through a time-range counter,
// the catalogue in the program and a fake in tests.
#pragma once

#include <array>
#include <cstdint>

namespace catalog {
class CPictureDb;
}

namespace layouts {

inline constexpr int kFirstCalendarYear = 1971;
inline constexpr int kLastCalendarYear = 2037;

// Days in a month of the Gregorian calendar (month 1..12; 0 outside).
int DaysInMonth(int year, int month);

class ITimeRangeCounter {
 public:
  virtual ~ITimeRangeCounter() = default;
  // Records whose time lies from `from` to `to` seconds, both included.
  virtual int CountInRange(std::int64_t from, std::int64_t to) = 0;
};

// The catalogue's records by their place on the time axis (it must be in
// time order).
class CatalogueTimeCounter : public ITimeRangeCounter {
 public:
  explicit CatalogueTimeCounter(const catalog::CPictureDb& db) : m_Db(db) {}
  int CountInRange(std::int64_t from, std::int64_t to) override;

 private:
  const catalog::CPictureDb& m_Db;
};

class CalendarCounts {
 public:
  // Counts what the view now shows, when that is not what was counted last:
  // the years round `year` and its months when the year changed, the days
  // when only the month did. Years outside 1971..2036 count nothing.
  void Update(int year, int month, ITimeRangeCounter& counter);
  // The catalogue changed: the next Update counts everything again.
  void Invalidate();

  int Year(int year) const;  // 0 outside 1971..2037
  int Month(int month) const;  // 1..12
  int Day(int day) const;      // 1..31

 private:
  void Count(int year, int month, bool all, ITimeRangeCounter& counter);

  std::array<int, kLastCalendarYear - kFirstCalendarYear + 1> m_Years{};
  std::array<int, 12> m_Months{};
  std::array<int, 31> m_Days{};
  int m_CachedYear = 0;
  int m_CachedMonth = 0;
};

}  // namespace layouts
