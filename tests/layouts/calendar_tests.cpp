// The calendar: month lengths, the count cache (counted once per month in
// view and per catalogue change, never per layout), the cells with their
// names, tints, bars and labels, the years at the edge of the calendar, the
// clock, and where a click on a cell jumps to.
#include "layouts/calendar_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layouts/time_zone_fixture.h"
#include "platform/local_time.h"

namespace layouts {
namespace {

// Counts the records of `times` in a range, and how often it was asked.
class CountingCounter : public ITimeRangeCounter {
 public:
  // Seconds since 1970, in no required order, as each call scans the whole list.
  std::vector<std::int64_t> times;
  // Counts range queries, not records; tests set it back to 0 to measure a single layout.
  int calls = 0;
  // Both ends belong to the range, so a record exactly on a limit is counted.
  int CountInRange(std::int64_t from, std::int64_t to) override {
    ++calls;
    int n = 0;
    for (std::int64_t t : times) n += t >= from && t <= to;
    return n;
  }
};

using Calendar = TimeZoneTest;

// Local time in the zone the fixture has set. The default of noon keeps a record well away from
// the limits of its day.
std::int64_t At(int y, int m, int d, int h = 12) {
  return platform::FromLocalTime(y, m, d, h, 0, 0);
}

// A view of one day round noon of the given date, 1 pixel = 0.001.
CalendarView ViewOf(int y, int m, int d) {
  CalendarView v;
  // Starts at local midnight and ends 86400 seconds later, so the middle is noon unless the clocks
  // change that day.
  v.left_s = At(y, m, d, 0);
  v.right_s = v.left_s + 86400;
  v.left = 0;
  v.top = 1;
  v.pixel = 0.001;
  return v;
}

// The kind is needed because values repeat: 7 is both a month and a day. The pointer leads into
// the layout's own vector, so the layout must outlive it, and it is null when no cell matches.
const CalendarCell* Find(const CalendarLayout& c, CalendarCellKind kind, int value) {
  for (const CalendarCell& cell : c.cells)
    if (cell.kind == kind && cell.value == value) return &cell;
  return nullptr;
}

// 1900 is no leap year because centuries must divide by 400, as 2000 does. A month outside 1 to 12
// gives 0 days.
TEST(CalendarMonths, DaysInMonth) {
  const struct {
    int year, month, days;
  } kCases[] = {{1900, 2, 28}, {2000, 2, 29}, {2004, 2, 29}, {2023, 2, 28}, {2023, 4, 30},
                {2023, 12, 31}, {2023, 0, 0}, {2023, 13, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days);
  }
}

TEST_F(Calendar, CountsAreCachedUntilTheMonthOrTheCatalogueChanges) {
  CountingCounter counter;
  counter.times = {At(2023, 7, 3), At(2023, 7, 3, 8), At(2022, 1, 1)};
  CalendarCounts counts;
  const CalendarLayout first = LayoutCalendar(ViewOf(2023, 7, 15), counts, counter);
  // One query for each cell: five years, twelve months and the 31 days of July, 48 in all.
  EXPECT_EQ(counter.calls, 5 + 12 + 31);
  EXPECT_EQ(counts.Year(2023), 2);
  EXPECT_EQ(counts.Year(2022), 1);
  EXPECT_EQ(counts.Month(7), 2);
  EXPECT_EQ(counts.Day(3), 2);

  counter.calls = 0;
  LayoutCalendar(ViewOf(2023, 7, 20), counts, counter);  // same month: no scan
  EXPECT_EQ(counter.calls, 0);
  LayoutCalendar(ViewOf(2023, 2, 10), counts, counter);  // another month: its days
  // The year is unchanged, so its year and month counts stay valid and only the 28 days of
  // February are asked for.
  EXPECT_EQ(counter.calls, 28);
  counter.calls = 0;
  LayoutCalendar(ViewOf(2021, 2, 10), counts, counter);  // another year: everything
  EXPECT_EQ(counter.calls, 5 + 12 + 28);
  counter.calls = 0;
  // The view stays the same, so without this call the next layout would ask for nothing, as above.
  counts.Invalidate();  // the catalogue changed
  LayoutCalendar(ViewOf(2021, 2, 10), counts, counter);
  EXPECT_EQ(counter.calls, 5 + 12 + 28);
}

// Names run on from 2 in the order of the cells: years are 2 to 6, months 7 to 18 and days start
// at 19. The year in view is the middle one of the five and so has name 4.
TEST_F(Calendar, CellsBarsAndTints) {
  CountingCounter counter;
  for (int i = 0; i < 7; ++i) counter.times.push_back(At(2023, 7, 15));
  counter.times.push_back(At(2023, 7, 3));
  CalendarCounts counts;
  const CalendarView v = ViewOf(2023, 7, 15);
  const CalendarLayout c = LayoutCalendar(v, counts, counter);
  EXPECT_EQ(c.year, 2023);
  EXPECT_EQ(c.month, 7);
  ASSERT_EQ(c.cells.size(), 5u + 12 + 31);
  for (std::size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(c.cells[i].name, int(i) + 2);

  const CalendarCell* year = Find(c, CalendarCellKind::kYear, 2023);
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->name, 4);
  EXPECT_EQ(year->label, "2023");
  EXPECT_TRUE(year->label_white);
  EXPECT_FALSE(Find(c, CalendarCellKind::kYear, 2022)->label_white);
  EXPECT_EQ(Find(c, CalendarCellKind::kMonth, 7)->label, " 7");

  const CalendarCell* busy = Find(c, CalendarCellKind::kDay, 15);
  // The bar grows with the logarithm of the count: 7 records give ln 7 + 1, about 2.95 pixels, and
  // one record gives exactly 1. A count of 0 has no logarithm and gets a bar without width.
  EXPECT_NEAR(busy->bar.x1 - busy->bar.x0, (std::log(7.0) + 1) * 0.001, 1e-12);
  const CalendarCell* one = Find(c, CalendarCellKind::kDay, 3);
  EXPECT_NEAR(one->bar.x1 - one->bar.x0, 0.001, 1e-12);
  EXPECT_EQ(Find(c, CalendarCellKind::kDay, 4)->bar.x1, Find(c, CalendarCellKind::kDay, 4)->bar.x0);

  // The day in view is tinted, its label white; the others stay white.
  EXPECT_LT(busy->fill.r, 1.0);
  EXPECT_TRUE(busy->label_white);
  EXPECT_EQ(Find(c, CalendarCellKind::kDay, 1)->fill, (Rgba{1, 1, 1, 1}));
}

// 1 July 2023 is a Saturday, the last column of a week that starts on Sunday, so the 2nd already
// opens the next row.
TEST_F(Calendar, AMonthStartingOnSaturday) {
  CountingCounter counter;
  CalendarCounts counts;
  const CalendarLayout c = LayoutCalendar(ViewOf(2023, 7, 15), counts, counter);
  const CalendarCell* first = Find(c, CalendarCellKind::kDay, 1);
  const CalendarCell* second = Find(c, CalendarCellKind::kDay, 2);
  // The unit is 6 pixels of 0.001, and columns lie 3.5 units apart.
  const double u = 0.006, X = 3 * u;
  EXPECT_NEAR(first->label_x, X - 3 * u + 3.5 * u * 7, 1e-12);   // column 7
  EXPECT_NEAR(second->label_x, X - 3 * u + 3.5 * u * 1, 1e-12);  // column 1
  // The first day has the larger y, so y grows upwards; rows are 1.2 times 13 pixels apart.
  EXPECT_NEAR(first->label_y - second->label_y, 1.2 * 0.013, 1e-12);
}

// In this zone 29 October 2023 lasts 25 hours. Stepping 86400 seconds from its midnight lands at
// 23:00 on the same day, so such a loop would show the 29th twice and never reach the 31st.
TEST_F(Calendar, EveryDayOnceAcrossADaylightChange) {
  UseTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  CountingCounter counter;
  CalendarCounts counts;
  const CalendarLayout c = LayoutCalendar(ViewOf(2023, 10, 15), counts, counter);
  std::vector<int> days;
  for (const CalendarCell& cell : c.cells)
    if (cell.kind == CalendarCellKind::kDay) days.push_back(cell.value);
  ASSERT_EQ(days.size(), 31u);
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(days[d - 1], d);
}

TEST_F(Calendar, YearsAtTheEdgeOfTheCalendar) {
  CountingCounter counter;
  CalendarCounts counts;
  const CalendarLayout c2036 = LayoutCalendar(ViewOf(2036, 6, 1), counts, counter);
  std::vector<int> names;
  // Packs year and name into one number: 203402 is the year 2034 with name 2. The year 2038 gets
  // no cell, so name 6 is absent, while the others keep the names of their positions.
  for (const CalendarCell& cell : c2036.cells)
    if (cell.kind == CalendarCellKind::kYear) names.push_back(cell.value * 100 + cell.name);
  EXPECT_EQ(names, (std::vector<int>{203402, 203503, 203604, 203705}));

  // 2037 itself counts nothing and keeps the counts it had.
  counter.times = {At(2036, 6, 1)};
  counter.calls = 0;
  counts.Invalidate();
  LayoutCalendar(ViewOf(2036, 6, 1), counts, counter);
  ASSERT_EQ(counts.Day(1), 1);
  counter.calls = 0;
  LayoutCalendar(ViewOf(2037, 6, 1), counts, counter);
  EXPECT_EQ(counter.calls, 0);
  // The 1 comes from the June 2036 layout above, which shows that the cached counts were left
  // alone.
  EXPECT_EQ(counts.Day(1), 1);

  // Before 1970 the panel has no cells, and no crash.
  CalendarView before = ViewOf(1971, 1, 1);
  // ViewOf supplies only the geometry here; both times are then moved before 1970.
  before.left_s = -5 * 86400;
  before.right_s = -4 * 86400;
  const CalendarLayout old = LayoutCalendar(before, counts, counter);
  EXPECT_TRUE(old.cells.empty());
  EXPECT_TRUE(old.panel);
}

// A closed panel still has its toggle and caption but no cells, and it sends no query to the
// counter.
TEST_F(Calendar, ToggleCaptionInBothLanguagesAndClosedPanel) {
  CountingCounter counter;
  CalendarCounts counts;
  CalendarView v = ViewOf(2023, 7, 15);
  v.shown = false;
  CalendarLayout c = LayoutCalendar(v, counts, counter);
  EXPECT_FALSE(c.panel);
  EXPECT_TRUE(c.cells.empty());
  EXPECT_EQ(counter.calls, 0);
  EXPECT_EQ(c.caption, "カレンダー");
  EXPECT_NEAR(c.toggle.x1 - c.toggle.x0, 0.064, 1e-12);  // 64 x 13 pixels
  // y0 is the upper edge, so the height is y0 minus y1.
  EXPECT_NEAR(c.toggle.y0 - c.toggle.y1, 0.013, 1e-12);
  UseEnglish();
  EXPECT_EQ(LayoutCalendar(v, counts, counter).caption, "Calendar");
}

TEST_F(Calendar, ClockOfTheHighlightedMoment) {
  CountingCounter counter;
  CalendarCounts counts;
  CalendarView v = ViewOf(2023, 7, 15);
  EXPECT_FALSE(LayoutCalendar(v, counts, counter).clock);
  v.highlight = platform::FromLocalTime(2023, 7, 15, 15, 30, 5);
  const CalendarLayout c = LayoutCalendar(v, counts, counter);
  ASSERT_TRUE(c.clock);
  EXPECT_EQ(c.clock->date, "23.07.15");
  EXPECT_EQ(c.clock->time, "15:30:05");
  EXPECT_DOUBLE_EQ(c.clock->hour_angle, -465);
  EXPECT_DOUBLE_EQ(c.clock->minute_angle, -180);
  EXPECT_GE(c.clock->hue, 0);
  EXPECT_LT(c.clock->hue, 360);
  EXPECT_NEAR(c.background.x1 - c.background.x0, 36 * 0.006, 1e-12);
}

// A cell's name alone decides the jump: a year keeps the month and day in view, a month keeps year
// and day, and a day keeps year and month. Name 2 is two years before 2023, so it leads to 2021.
TEST_F(Calendar, JumpsOfTheCells) {
  const std::int64_t l = At(2023, 7, 15, 0), r = l + 86400;
  const struct {
    int name;
    int year, month, day;  // 0 for no jump
  } kCases[] = {{2, 2021, 7, 15}, {6, 2025, 7, 15}, {7, 2023, 1, 15}, {18, 2023, 12, 15},
                {19, 2023, 7, 1}, {49, 2023, 7, 31}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> x = CalendarJump(c.name, l, r);
    // This must be fatal, as a mismatch would make the rest of the row meaningless.
    ASSERT_EQ(x.has_value(), c.year != 0);
    // The result is in days since 1970, not seconds, and points at noon, the middle of the view.
    if (x) EXPECT_DOUBLE_EQ(*x, At(c.year, c.month, c.day) / 86400.0);
  }
  // From the 31st, a shorter month is shown at its last day.
  const std::int64_t end = At(2023, 1, 31, 0);
  // Name 8 is February, which has no 31st in 2023, so the jump goes to the 28th and does not run
  // over into March.
  EXPECT_DOUBLE_EQ(*CalendarJump(8, end, end + 86400), At(2023, 2, 28) / 86400.0);
  EXPECT_FALSE(CalendarJump(2, -10 * 86400, -9 * 86400));
}

TEST_F(Calendar, PickFindsTheToggleAndTheCellsNotTheBackground) {
  CountingCounter counter;
  CalendarCounts counts;
  CalendarView v = ViewOf(2023, 7, 15);
  const CalendarLayout c = LayoutCalendar(v, counts, counter);
  // Works whichever of two opposite edges is larger, so the downward y order does not matter.
  auto middle = [](const WorldRect& r) {
    return std::pair{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
  };
  const auto [tx, ty] = middle(c.toggle);
  EXPECT_EQ(PickCalendarCell(c, tx, ty), kCalendarToggle);
  const CalendarCell* day = Find(c, CalendarCellKind::kDay, 20);
  const auto [dx, dy] = middle(day->rect);
  EXPECT_EQ(PickCalendarCell(c, dx, dy), day->name);
  const CalendarCell* month = Find(c, CalendarCellKind::kMonth, 12);
  const auto [mx, my] = middle(month->rect);
  // Month names are consecutive, so December is the first month's name plus 11.
  EXPECT_EQ(PickCalendarCell(c, mx, my), kCalendarFirstMonth + 11);
  // Between two year cells lies only the panel.
  const CalendarCell* y0 = Find(c, CalendarCellKind::kYear, 2022);
  const CalendarCell* y1 = Find(c, CalendarCellKind::kYear, 2023);
  // The point halfway between the neighbouring edges of 2022 and 2023 hits neither cell, and -1
  // means nothing was picked.
  EXPECT_EQ(PickCalendarCell(c, (y0->rect.x1 + y1->rect.x0) / 2, middle(y0->rect).second), -1);
  // A closed panel answers only on its toggle.
  v.shown = false;
  const CalendarLayout closed = LayoutCalendar(v, counts, counter);
  // The same point picked day 20 while the panel was open. The toggle answers at its old point, so
  // closing the panel does not move it away.
  EXPECT_EQ(PickCalendarCell(closed, dx, dy), -1);
  EXPECT_EQ(PickCalendarCell(closed, tx, ty), kCalendarToggle);
}

}  // namespace
}  // namespace layouts
