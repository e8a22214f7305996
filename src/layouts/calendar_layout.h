// The calendar panel of free placement as one draw list, used for drawing and
// for picking: the toggle button, five year cells, twelve month cells and
// the day cells of the month in view, each with its pick name, tint, label
// and a count bar that grows with the logarithm of its pictures, and the
// clock of a highlighted moment. Also where a click on a cell jumps to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layouts/calendar_counts.h"
#include "layouts/thumbnail_layout.h"

namespace layouts {

struct CalendarView {
  std::int64_t left_s = 0, right_s = 0;  // the visible time range in seconds
  std::int64_t highlight = 0;            // a moment to show, 0 for none
  double left = 0, top = 0;              // the visible rectangle's corner (world)
  double pixel = 0;                      // the world size of one pixel
  bool shown = true;                     // the panel is open (not just its toggle)
  int char_w = 6, char_h = 12;           // the bitmap font's cell
};

struct WorldRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // (x0, y0) top left
};

// Pick names: the toggle, then the cells in drawing order.
inline constexpr int kCalendarToggle = 0;
inline constexpr int kCalendarFirstYear = 2;   // .. 6, years -2 .. +2
inline constexpr int kCalendarFirstMonth = 7;  // .. 18
inline constexpr int kCalendarFirstDay = 19;

enum class CalendarCellKind { kYear, kMonth, kDay };

struct CalendarCell {
  int name = 0;
  CalendarCellKind kind = CalendarCellKind::kYear;
  int value = 0;  // the year, month or day
  WorldRect rect;
  Rgba fill;
  double label_x = 0, label_y = 0;  // digit glyphs, origin (0, 10)
  std::string label;
  bool label_white = false;
  WorldRect bar;  // the count bar; empty (x1 == x0) with no pictures
};

struct CalendarClock {
  double x = 0, y = 0;  // its centre
  double radius = 0;
  std::string date, time;  // origins (20, 30) and (20, 40)
  double hour_angle = 0, minute_angle = 0;  // degrees, counter-clockwise
  double hue = 0;                           // of the hands, 0..360
};

struct CalendarLayout {
  WorldRect toggle;
  Rgba toggle_fill;
  std::string caption;
  bool panel = false;  // what follows is shown
  WorldRect background;
  std::vector<CalendarCell> cells;
  std::optional<CalendarClock> clock;
  int year = 0, month = 0;  // the month in view
};

// Lays the panel out, first bringing the counts up to the month in view.
CalendarLayout LayoutCalendar(const CalendarView& view, CalendarCounts& counts,
                              ITimeRangeCounter& counter);

// The pick name under a world point: the toggle, a cell, or -1 for nothing
// (the panel's background between the cells included).
int PickCalendarCell(const CalendarLayout& layout, double x, double y);

// Where a click on the cell `name` takes the view: the centre x in days of
// the chosen date at local noon, from the date in the middle of the visible
// range (left_s..right_s). None for the toggle, a name of no cell, or a date
// without a C time.
std::optional<double> CalendarJump(int name, std::int64_t left_s, std::int64_t right_s);

}  // namespace layouts
