// The time ruler: when the hour grid shows, where the hour and day lines
// fall in local time, the labels and where they stop before the keyword
// pane, and views before 1970, far in the future or very wide.
#include "layouts/time_ruler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "layouts/time_zone_fixture.h"

namespace layouts {
namespace {

using TimeRuler = TimeZoneTest;

RulerView View(double left, double right) { return {left, right, -0.5, 0.001, false}; }

// The vertical lines (those starting on the time line and going down).
std::vector<double> VerticalXs(const std::vector<RulerLine>& lines) {
  std::vector<double> xs;
  for (const RulerLine& l : lines)
    if (l.x0 == l.x1 && l.y0 == 0 && l.y1 < 0) xs.push_back(l.x0);
  return xs;
}

const RulerLabel* LabelAt(const std::vector<RulerLabel>& labels, double x) {
  for (const RulerLabel& l : labels)
    if (std::abs(l.x - x) < 1e-9 && l.y == 0) return &l;
  for (const RulerLabel& l : labels)
    if (std::abs(l.x - x) < 1e-9) return &l;
  return nullptr;
}

TEST_F(TimeRuler, HourGridOnlyUnderFiveDays) {
  const struct {
    double span_seconds;
    bool hours;
  } kCases[] = {{432000, false}, {431999, true}, {3600, true}, {10 * 86400, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.span_seconds);
    const RulerLayout r = LayoutTimeRuler(View(100, 100 + c.span_seconds / 86400));
    EXPECT_EQ(r.hour_grid, c.hours);
    EXPECT_EQ(r.hour_lines.empty(), !c.hours);
    EXPECT_FALSE(r.day_lines.empty());
  }
}

TEST_F(TimeRuler, LinesAndLabelsInUtc) {
  const RulerLayout r = LayoutTimeRuler(View(100.0, 101.5));
  for (double x : VerticalXs(r.hour_lines)) EXPECT_NEAR(x * 24, std::round(x * 24), 1e-6);
  const std::vector<double> days = VerticalXs(r.day_lines);
  ASSERT_FALSE(days.empty());
  EXPECT_LE(days.front(), 100);
  EXPECT_GE(days.back(), 101.5);
  for (double x : days) EXPECT_NEAR(x, std::round(x), 1e-9);
  const RulerLabel* hour = LabelAt(r.hour_labels, 100 + 3.0 / 24);
  ASSERT_NE(hour, nullptr);
  EXPECT_EQ(hour->text, "3");
  // Day 100 is Saturday the 11th of April 1970.
  const RulerLabel* date = LabelAt(r.date_labels, 100);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text, "70.4.11");
  const RulerLabel* name = LabelAt(r.weekday_labels, 100);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "土");
  EXPECT_DOUBLE_EQ(name->y, -0.005);
  UseEnglish();
  EXPECT_EQ(LabelAt(LayoutTimeRuler(View(100.0, 101.5)).weekday_labels, 100)->text, "Sat");
}

TEST_F(TimeRuler, DayLinesFallOnLocalMidnight) {
  UseTimeZone("JST-9");
  const RulerLayout r = LayoutTimeRuler(View(19000.2, 19003.7));
  const std::vector<double> days = VerticalXs(r.day_lines);
  ASSERT_GE(days.size(), 4u);
  for (double x : days) EXPECT_NEAR(x * 24 + 9, std::round((x * 24 + 9) / 24) * 24, 1e-6);
  // 19000 days is 2022-01-08; its local midnight is 9 hours earlier in UTC.
  const RulerLabel* date = LabelAt(r.date_labels, 19000 - 9.0 / 24);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text, "22.1.8");
  for (double x : VerticalXs(r.hour_lines)) EXPECT_NEAR(x * 24, std::round(x * 24), 1e-6);
}

TEST_F(TimeRuler, LabelsStopShortOfTheKeywordPane) {
  // The lines at day 101 lie `gap` pixels before the right edge (1 pixel is
  // 0.0001 days, so no other hour line comes between).
  const struct {
    double gap;
    bool pane, hour, date, weekday;
  } kCases[] = {
      {50, true, true, true, true},   {30, true, true, false, true},
      {9, true, true, false, false},  {5, true, false, false, false},
      {5, false, true, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.gap << " pixels, pane " << c.pane);
    const RulerLayout r =
        LayoutTimeRuler({100.5, 101 + c.gap * 0.0001, -0.05, 0.0001, c.pane});
    EXPECT_EQ(LabelAt(r.hour_labels, 101) != nullptr, c.hour);
    EXPECT_EQ(LabelAt(r.date_labels, 101) != nullptr, c.date);
    EXPECT_EQ(LabelAt(r.weekday_labels, 101) != nullptr, c.weekday);
  }
}

TEST_F(TimeRuler, BeforeTheEpochFarFutureAndWideViews) {
  const RulerLayout before = LayoutTimeRuler(View(-10, -8));
  EXPECT_FALSE(before.day_lines.empty());
  EXPECT_TRUE(before.date_labels.empty());  // no local form before 1970
  EXPECT_TRUE(before.hour_labels.empty());

  const RulerLayout far = LayoutTimeRuler(View(1e12, 1e12 + 2));
  for (const RulerLine& l : far.day_lines) EXPECT_TRUE(std::isfinite(l.x0));

  const RulerLayout wide = LayoutTimeRuler({0, 1e6, -1e5, 1, false});
  EXPECT_GT(wide.day_step, 1);
  EXPECT_LE(VerticalXs(wide.day_lines).size(), static_cast<std::size_t>(kMaxDayLines) + 2);
  EXPECT_LE(wide.day_lines.size(), 20000u);

  EXPECT_TRUE(LayoutTimeRuler(View(std::nan(""), 3)).day_lines.empty());
}

}  // namespace
}  // namespace layouts
