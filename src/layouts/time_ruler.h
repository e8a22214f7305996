// The grid behind the free-placement scene as a draw list: an hour grid with
// the local hours while less than five days are in view, and always a day
// grid from local midnight with dates and weekday names. Times without a
// local form (before 1970) get lines but no labels; a view beyond any
// calendar is held to a sane span, and a wide view thins the day lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace layouts {

struct RulerView {
  double left = 0, right = 0, bottom = 0;  // the visible rectangle, days on x
  double pixel = 0;                        // the world size of one pixel
  bool keyword_pane = false;               // labels stop short of its edge
};

struct RulerLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct RulerLabel {
  double x = 0, y = 0;
  std::string text;
};

struct RulerLayout {
  bool hour_grid = false;
  std::vector<RulerLine> hour_lines;    // width 1, light grey
  std::vector<RulerLabel> hour_labels;  // digit glyphs, origin (0, -4)
  int day_step = 1;                     // days between day lines
  std::vector<RulerLine> day_lines;     // width 3, mid grey
  std::vector<RulerLabel> date_labels;  // digit glyphs, origin (0, -15)
  std::vector<RulerLabel> weekday_labels;  // the bitmap font
};

// Spans from this many seconds up show no hour grid.
inline constexpr std::int64_t kHourGridSpan = 5 * 86400;
// At most this many day lines; a wider view steps by whole days.
inline constexpr int kMaxDayLines = 1000;

RulerLayout LayoutTimeRuler(const RulerView& view);

}  // namespace layouts
