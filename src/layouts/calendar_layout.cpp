// The calendar panel's cells, bars and clock, and the jump of a cell.
#include "layouts/calendar_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "platform/local_time.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace layouts {

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kInView{0.5, 0.5, 1, 1};

// The panel's measures in world units: LayoutCalendar sets u to 6 pixels (a column step), r to 13
// (a row) and px to one.
struct Units {
  double u, r, px;
};

// The count bar: (ln n + 1) pixels from the cell's left edge, none for 0.
WorldRect CountBar(const WorldRect& cell, int n, const Units& k) {
  // The bar keeps one pixel away from the cell's left, top and bottom edges; world y falls down
  // the screen, so the top edge subtracts.
  const double x = cell.x0 + k.px;
  WorldRect bar{x, cell.y0 - k.px, x, cell.y1 + k.px};
  // The added 1 keeps a single picture visible: 1 gives one pixel, 100 give about 5.6.
  if (n > 0) bar.x1 = x + (std::log(static_cast<double>(n)) + 1) * k.px;
  return bar;
}

CalendarCell Cell(int name, CalendarCellKind kind, int value, double x, double y,
                  double from, double to, int count, const Units& k, const char* format) {
  CalendarCell c;
  c.name = name;
  c.kind = kind;
  c.value = value;
  // The cell hangs one row down from y and spans from..to, which is wider than the label that
  // starts at x.
  c.rect = {from, y, to, y - k.r};
  c.label_x = x;
  c.label_y = y;
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  c.label = text;
  c.bar = CountBar(c.rect, count, k);
  return c;
}

void LayoutYears(double X, double Y, int year, const CalendarCounts& counts, const Units& k,
                 CalendarLayout& out) {
  for (int i = 0; i < 5; ++i) {
    const int y = year - 2 + i;
    if (y < kFirstCalendarYear || y > kLastCalendarYear) continue;  // keeps its name
    const double x = X + i * 5.1 * k.u;
    // The name follows the slot, not the number of cells made, so CalendarJump can rely on it:
    // with 1971 in view two slots are skipped and the first cell is named 4.
    CalendarCell c = Cell(kCalendarFirstYear + i, CalendarCellKind::kYear, y, x, Y,
                          x - 0.5 * k.u, x + 4.2 * k.u, counts.Year(y), k, "%d");
    c.fill = y == year ? kInView : kWhite;
    c.label_white = y == year;
    out.cells.push_back(c);
  }
}

// Sets the months in two rows of six and returns the second row's y, from which the caller places
// the days.
double LayoutMonths(double X, double Y, int month, const CalendarCounts& counts, const Units& k,
                    CalendarLayout& out) {
  double x = X + 0.5 * k.u;
  for (int m = 1; m <= 12; ++m) {
    if (m == 7) {
      Y -= 1.2 * k.r;
      x = X + 1.3 * k.u;
    }
    CalendarCell c = Cell(kCalendarFirstMonth + m - 1, CalendarCellKind::kMonth, m, x, Y,
                          x - k.u, x + 2.5 * k.u, counts.Month(m), k, "%2d");
    c.fill = m == month ? kInView : kWhite;
    c.label_white = m == month;
    out.cells.push_back(c);
    x += 4.1 * k.u;
  }
  return Y;
}

// Each day's start is its own local midnight, so a day of 23 or 25 hours
// neither repeats nor skips a date.
void LayoutDays(const CalendarView& v, double X, double Y, int year, int month,
                const CalendarCounts& counts, const Units& k, CalendarLayout& out) {
  // One day is added because a day that began less than 86400 seconds before left_s still reaches
  // into the view.
  const double span = static_cast<double>(v.right_s - v.left_s + 86400);
  const int days = DaysInMonth(year, month);
  for (int d = 1; d <= days; ++d) {
    const std::int64_t start = platform::FromLocalTime(year, month, d, 0, 0, 0);
    std::tm tm{};
    if (start < 0 || !platform::ToLocalTime(start, tm)) continue;
    // Sunday is column 1 and Saturday column 7, after which the row drops. The day cells therefore
    // start at X + 0.5u for Sunday and X + 21.5u for Saturday.
    const int column = tm.tm_wday + 1;
    const double x = X - 3 * k.u + 3.5 * k.u * column;
    CalendarCell c = Cell(kCalendarFirstDay + d - 1, CalendarCellKind::kDay, d, x, Y,
                          x - 0.7 * k.u, x + 2.4 * k.u, counts.Day(d), k, "%2d");
    c.fill = kWhite;
    if (span > 0 && start >= v.left_s - 86400 && start <= v.right_s) {
      // t runs from -1 (a day starting 86400 seconds before left_s) to 1 (a day starting at
      // right_s). The tint is deepest in the middle, where g is 0.5, and fades to white at both
      // ends, where g is 1; the label is white while g is at most 0.75.
      const double t = (start - v.left_s + 86400) / span * 2 - 1;
      const double g = t * t / 2 + 0.5;
      c.fill = {g, g, 1, 1};
      c.label_white = t * t / 2 <= 0.25;
    }
    out.cells.push_back(c);
    if (column == 7) Y -= 1.2 * k.r;
  }
}

std::optional<CalendarClock> LayoutClock(const CalendarView& v, const Units& k) {
  std::tm tm{};
  if (v.highlight == 0 || !platform::ToLocalTime(v.highlight, tm)) return std::nullopt;
  CalendarClock c;
  c.x = v.left + 190 * k.px;
  c.y = v.top - 90 * k.px;
  c.radius = 20 * k.px;
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", tm.tm_year % 100, tm.tm_mon + 1,
                tm.tm_mday);
  c.date = text;
  std::snprintf(text, sizeof text, "%2d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  c.time = text;
  const double hours = tm.tm_hour + tm.tm_min / 60.0;
  // Negative angles turn the hands clockwise. At 15:30 hours is 15.5, so the hour hand gets -465
  // degrees, a full turn and 105 more, and the minute hand -180.
  c.hour_angle = -360 * hours / 12;
  c.minute_angle = -360 * tm.tm_min / 60.0;
  // The sine is 0 at midnight and 1 at noon, so the hue goes from 220 at midnight through about
  // 319 at six to 360 at noon, and back.
  c.hue = 140 * std::sin(hours / 24 * std::numbers::pi) - 140 + 360;
  return c;
}

}  // namespace

CalendarLayout LayoutCalendar(const CalendarView& v, CalendarCounts& counts,
                              ITimeRangeCounter& counter) {
  CalendarLayout out;
  const Units k{6 * v.pixel, 13 * v.pixel, v.pixel};
  const double X = v.left + 3 * k.u;
  // Y is the top of the next row; it is lowered step by step, so the order of the blocks below is
  // their order on the screen.
  double Y = v.top - k.r;
  // Ten characters and 4 pixels wide, one pixel taller than the font: 64 by 13 pixels with the
  // default 6 x 12 cell.
  out.toggle = {X - k.u, Y, X - k.u + (10 * v.char_w + 4) * k.px, Y - (v.char_h + 1) * k.px};
  out.toggle_fill = v.shown ? Rgba{0, 0, 0.5, 1} : Rgba{0.7, 0.7, 0.7, 1};
  out.caption = res::Msg(res::msg::kCalendarCaption);
  // A closed panel stops here, so the catalogue is not counted for it.
  if (!v.shown) return out;
  out.panel = true;

  Y -= 1.5 * k.r;
  // With a highlight the background reaches 228 pixels from the left edge, past the clock centred
  // at 190; without one, 168.
  out.background = {X - k.u, Y + k.r / 2, X + (v.highlight != 0 ? 35 : 25) * k.u, Y - 12 * k.r};

  std::tm tm{};
  // The moment an hour after the middle of the range picks the month in view. If it has no local
  // time, the panel keeps its background but gets no cells.
  if (!platform::ToLocalTime((v.left_s + v.right_s) / 2 + 3600, tm)) return out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  counts.Update(out.year, out.month, counter);

  LayoutYears(X, Y, out.year, counts, k, out);
  Y -= 1.7 * k.r;
  Y = LayoutMonths(X, Y, out.month, counts, k, out);
  Y -= 1.7 * k.r;
  LayoutDays(v, X, Y, out.year, out.month, counts, k, out);
  out.clock = LayoutClock(v, k);
  return out;
}

namespace {

bool Inside(const WorldRect& r, double x, double y) {
  // The corners are ordered here because y0 is the top and so the larger y. All four edges count
  // as inside.
  return x >= std::min(r.x0, r.x1) && x <= std::max(r.x0, r.x1) && y >= std::min(r.y0, r.y1) &&
         y <= std::max(r.y0, r.y1);
}

}  // namespace

int PickCalendarCell(const CalendarLayout& layout, double x, double y) {
  if (Inside(layout.toggle, x, y)) return kCalendarToggle;
  if (!layout.panel) return -1;
  for (const CalendarCell& c : layout.cells)
    if (Inside(c.rect, x, y)) return c.name;
  return -1;
}

std::optional<double> CalendarJump(int name, std::int64_t left_s, std::int64_t right_s) {
  std::tm tm{};
  // Each end is halved before adding, so the sum of two large times cannot overflow.
  if (name < kCalendarFirstYear || !platform::ToLocalTime(left_s / 2 + right_s / 2, tm))
    return std::nullopt;
  int year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
  if (name < kCalendarFirstMonth) {
    // Name 4 is the middle slot, the year in view: 2 goes two years back, 6 two years on.
    year += name - 4;
  } else if (name < kCalendarFirstDay) {
    month = name - 6;
  } else {
    // Name 19 is day 1. A day the month lacks is refused, not clamped as it is after a change of
    // year or month: name 49 (the 31st) in June gives nothing.
    day = name - 18;
    if (day > DaysInMonth(year, month)) return std::nullopt;
  }
  // A day the new month lacks (the 31st, going to June) becomes its last.
  day = std::min(day, DaysInMonth(year, month));
  const std::int64_t t = platform::FromLocalTime(year, month, day, 12, 0, 0);
  if (t < 0) return std::nullopt;
  return t / 86400.0;
}

}  // namespace layouts
