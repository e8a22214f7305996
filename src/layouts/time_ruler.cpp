// The time ruler's lines and labels.
#include "layouts/time_ruler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/local_time.h"
#include "res/message_texts.h"

namespace layouts {

namespace {

// Turns the visible rectangle of a time scene into lines and labels, with x in days since 1970 UTC
// and y running negative downward. LayoutTimeRuler checks and bounds the view first, converts its
// edges to whole seconds, then fills one RulerLayout, the hour grid where it applies and the day
// grid after it. Both grids start a little left of the view on a local hour or midnight and step
// right by fixed amounts, asking for the local time at each step only to write its label.
constexpr double kHour = 1.0 / 24.0;
// About 27,000 years either side of 1970: far beyond any record, well inside
// what the seconds and the C library's years hold.
constexpr double kMaxDays = 1e7;

// Rounds down where plain division rounds toward zero, so times before 1970 fall into the hour or
// day that holds them: -1 / 86400 gives -1 here, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Seconds east of UTC at t; the standard offset where t has no local form.
long UtcOffsetAt(std::int64_t t) {
  std::tm tm{};
  if (platform::ToLocalTime(t, tm)) return tm.tm_gmtoff;
  // The C library's timezone counts seconds west of UTC, hence the sign.
  return -timezone;
}

// The local time of a world x, nudged into the hour or day it begins.
bool LocalAt(double x, double nudge_seconds, std::tm& out) {
  return platform::ToLocalTime(static_cast<std::int64_t>(std::floor(x * 86400 + nudge_seconds)),
                               out);
}

// Horizontal lines from y = 0 down to `end`, `step` apart, from x0 to x1.
void AddRows(std::vector<RulerLine>& out, double step, double end, double x0, double x1) {
  // With end = -3.5 and step 1 this gives rows = 3 and lines at 0, -1, -2 and -3. The cap bounds
  // the list when the view is very tall.
  const int rows = static_cast<int>(std::min(std::floor(-end / step), 10000.0));
  for (int k = 0; k <= rows; ++k) out.push_back({x0, -k * step, x1, -k * step});
}

void LayoutHours(const RulerView& v, std::int64_t a, RulerLayout& out) {
  // Subtracting the offset puts the start on a local hour even in half-hour zones. West of UTC
  // that moves it right, so a day and an hour are taken off to keep it left of the view.
  const double h0 =
      (static_cast<double>(FloorDiv(a, 3600) * 3600 - UtcOffsetAt(a)) - 86400) / 86400 - kHour;
  const double end = v.bottom - kHour;
  const double label_end = v.keyword_pane ? v.right - 8 * v.pixel : v.right;
  char text[16];
  for (int k = 0;; ++k) {
    const double x = h0 + k * kHour;
    if (x > v.right) break;
    out.hour_lines.push_back({x, 0, x, end});
    std::tm tm{};
    // The line is already stored, so this drops only the labels. The 60 seconds keep a rounding
    // error in x from showing the hour before.
    if (x > label_end || !LocalAt(x, 60, tm)) continue;
    std::snprintf(text, sizeof text, "%d", tm.tm_hour);
    out.hour_labels.push_back({x, 0, text});
    out.hour_labels.push_back({x, v.bottom + 19 * v.pixel, text});
  }
  AddRows(out.hour_lines, kHour, end, h0, v.right);
}

void LayoutDays(const RulerView& v, std::int64_t a, std::int64_t b, RulerLayout& out) {
  const std::int64_t s0 = FloorDiv(a, 86400) * 86400 - UtcOffsetAt(a);
  const double x0 = s0 / 86400.0 - 1;
  const double x1 = static_cast<double>(FloorDiv(b, 86400)) + 1;
  // A span of 2500 days gives a step of 3; short spans keep 1.
  out.day_step = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kMaxDayLines)));
  const double date_end = v.keyword_pane ? v.right - 40 * v.pixel : v.right;
  const double name_end = v.keyword_pane ? v.right - 10 * v.pixel : v.right;
  const double end = v.bottom - 1;
  char text[32];
  for (int k = 0;; ++k) {
    const double x = x0 + static_cast<double>(k) * out.day_step;
    if (x > x1) break;
    out.day_lines.push_back({x, 0, x, end});
    std::tm tm{};
    // Steps are a fixed 24 hours, so a clock change can put x an hour off midnight. Asking at
    // midday still finds the right date.
    if (x > v.right || !LocalAt(x, 43200, tm)) continue;
    if (x <= date_end) {
      std::snprintf(text, sizeof text, "%02d.%d.%d", tm.tm_year % 100, tm.tm_mon + 1,
                    tm.tm_mday);
      out.date_labels.push_back({x, 0, text});
      out.date_labels.push_back({x, v.bottom + 19 * v.pixel, text});
    }
    if (x <= name_end) {
      // The table is read one place up: Sunday, tm_wday 0, takes entry 1.
      const std::string& name = res::g_WeekdayNames[static_cast<std::size_t>(tm.tm_wday + 1)];
      out.weekday_labels.push_back({x, -5 * v.pixel, name});
      out.weekday_labels.push_back({x, v.bottom + 68 * v.pixel, name});
    }
  }
  AddRows(out.day_lines, 1, end, x0, x1);
}

}  // namespace

RulerLayout LayoutTimeRuler(const RulerView& view) {
  RulerLayout out;
  RulerView v = view;
  // Tested before clamping, since a NaN would pass through std::clamp and has no defined
  // conversion to an integer. The caller gets an empty layout.
  if (!std::isfinite(v.left) || !std::isfinite(v.right) || !std::isfinite(v.bottom) ||
      v.right < v.left)
    return out;
  v.left = std::clamp(v.left, -kMaxDays, kMaxDays);
  v.right = std::clamp(v.right, -kMaxDays, kMaxDays);
  v.bottom = std::max(v.bottom, -kMaxDays);
  const auto a = static_cast<std::int64_t>(v.left * 86400);
  const auto b = static_cast<std::int64_t>(v.right * 86400);
  out.hour_grid = b - a < kHourGridSpan;
  if (out.hour_grid) LayoutHours(v, a, out);
  LayoutDays(v, a, b, out);
  return out;
}

}  // namespace layouts
