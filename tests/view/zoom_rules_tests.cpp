/*
 * Checks how a wheel delta changes the camera's zoom and centre, and how a zoom maps to a slider
 * position from 0 to 100 and back. ZoomStep changes the camera and the scroll offset in place,
 * guided by the mode and the drift data in its context, and reports what changed, whether the
 * visible items need rebuilding and where the slider now stands. The slider tests use the two
 * conversions directly, and the last test ties them to ZoomStep.
 */
#include "view/zoom_rules.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

CViewCamera Camera(double zoom) { return PanedCamera(12000.0, 0.0, zoom); }

TEST(ZoomStep, FloorsAndStepsPerMode) {
  struct Case {
    std::string name;
    int mode;
    double zoom;
    int delta;
    double expected;
    bool rebuild;
  };
  // A step subtracts delta x 0.0015, so a notch of 120 takes off 0.18 and a positive delta shows
  // more days. Modes 0 and 1 clamp at 0.1, while the list modes refuse a step whose result is not
  // above 0.4 and keep the old zoom. Only the low 16 bits count, as a signed number: 65656 acts as
  // 120, and 40000 as -25536.
  const std::vector<Case> cases = {
      {"free placement, one notch in widens", 0, 1.0, 120, 0.82, true},
      {"free placement, one notch out", 0, 1.0, -120, 1.18, true},
      {"free placement stops at 0.1", 0, 0.2, 120, 0.1, true},
      {"single picture stops at 0.1", 1, 0.2, 120, 0.1, false},
      {"single picture, no upper limit", 1, 50.0, -120, 50.18, false},
      {"list mode takes a zoom above 0.4", 4, 1.0, 120, 0.82, false},
      {"list mode keeps 0.5 (0.32 is not above 0.4)", 4, 0.5, 120, 0.5, false},
      {"list mode keeps 0.58 (0.4 is not above 0.4)", 2, 0.58, 120, 0.58, false},
      {"delta taken as 16 bits", 0, 1.0, 65536 + 120, 0.82, true},
      {"delta wrapping negative", 0, 1.0, 40000, 1.0 + 25536 * 0.0015, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = Camera(c.zoom);
    double offset = 0.0;
    ZoomContext ctx;
    ctx.mode = c.mode;
    const ZoomStepResult r = ZoomStep(cam, offset, ctx, c.delta);
    EXPECT_NEAR(cam.m_Zoom, c.expected, 1e-12);
    EXPECT_EQ(r.rebuild_visible_items, c.rebuild);
    // The offset is already 0 and the default context leaves the centre alone, so here only the
    // zoom can count as a change.
    EXPECT_EQ(r.changed, c.expected != c.zoom);
    // The rectangle follows the new zoom.
    EXPECT_NEAR(cam.m_Right - cam.m_Left, 2.0 / cam.m_Zoom, 1e-9);
  }
}

TEST(ZoomStep, ListModesScrollBackToTheRowStart) {
  CViewCamera cam = Camera(0.5);
  double offset = 0.37;
  ZoomContext ctx;
  ctx.mode = 5;
  // 0.5 - 0.18 = 0.32 is refused, which leaves the offset reset as the only change.
  const ZoomStepResult r = ZoomStep(cam, offset, ctx, 120);
  EXPECT_EQ(offset, 0.0);
  EXPECT_DOUBLE_EQ(cam.m_Zoom, 0.5);
  EXPECT_TRUE(r.changed);  // the offset moved though the zoom did not

  // Mode 0 leaves the offset untouched.
  double free_offset = 0.37;
  ctx.mode = 0;
  ZoomStep(cam, free_offset, ctx, 120);
  EXPECT_EQ(free_offset, 0.37);
}

TEST(ZoomStep, CentreDriftsTowardsWhatTheUserLooksAt) {
  // The camera at (12000, 0) with zoom 1 shows x 11999..12001.
  struct Case {
    std::string name;
    int mode;
    int selected;
    WorldPoint item;
    bool focus_valid;
    WorldPoint focus;
    double x, y;
  };
  const double t = 1.0 / 6.0;
  // A single selected item decides alone: when it lies outside, the centre stays put even if the
  // focus is valid and inside. With no selection or several, the focus is used. The jump for a
  // close focus applies to x only; y still moves 0.3 of the way, from 0 to 0.06 for a focus at
  // 0.2.
  const std::vector<Case> cases = {
      {"one selected item inside: 0.2 of the way", 0, 1, {12000.5, 0.25}, false, {}, 12000.1, 0.05},
      {"one selected item outside: stays", 0, 1, {12003.0, 0.0}, true, {12000.5, 0}, 12000.0, 0.0},
      {"one selected item on the edge: stays", 0, 1, {12001.0, 0.0}, false, {}, 12000.0, 0.0},
      {"no selection, focus inside: 0.3 of the way", 0, 0, {}, true, {12000.5, -0.1}, 12000.15,
       -0.03},
      {"two selected, focus inside", 0, 2, {}, true, {11999.5, 0.0}, 11999.85, 0.0},
      {"focus closer than T/100 jumps", 0, 0, {}, true, {12000.0 + t / 200, 0.2}, 12000.0 + t / 200,
       0.06},
      {"focus not valid: stays", 0, 0, {}, false, {12000.5, 0.1}, 12000.0, 0.0},
      {"focus outside: stays", 0, 0, {}, true, {11990.0, 0.0}, 12000.0, 0.0},
      {"list modes do not drift", 3, 1, {12000.5, 0.25}, true, {12000.5, 0}, 12000.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = Camera(1.0);
    double offset = 0.0;
    ZoomContext ctx;
    ctx.mode = c.mode;
    ctx.drift = {c.selected, c.item, c.focus_valid, c.focus, t};
    ZoomStep(cam, offset, ctx, -120);
    EXPECT_NEAR(cam.m_CenterX, c.x, 1e-9);
    EXPECT_NEAR(cam.m_CenterY, c.y, 1e-9);
  }
}

TEST(ZoomSlider, MapsEachModesRange) {
  struct Case {
    std::string name;
    int mode;
    double base;
    double zoom;
    int position;
    bool both_ways;  // the position gives the zoom back
  };
  // Mode 0 runs from 0.1 to 3.0, the list modes from 0.3 to 3.0, and mode 1 from the fit to ten
  // times the fit. A fit of zero or not a number falls back to 0.1, so the range becomes 0.1 to
  // 1.0 with 0.55 in the middle. Zooms beyond a range are held at its ends, and a zoom that is not
  // a number gives 0.
  const std::vector<Case> cases = {
      {"free placement, low end", 0, 0.1, 0.1, 0, true},
      {"free placement, middle", 0, 0.1, 1.55, 50, true},
      {"free placement, high end", 0, 0.1, 3.0, 100, true},
      {"single picture, fit", 1, 0.4, 0.4, 0, true},
      {"single picture, middle", 1, 0.4, 2.2, 50, true},
      {"single picture, ten times fit", 1, 0.4, 4.0, 100, true},
      {"folder view, low end", 2, 0.1, 0.3, 0, true},
      {"newest view, middle", 4, 0.1, 1.65, 50, true},
      {"search view, high end", 8, 0.1, 3.0, 100, true},
      {"single picture without a fit", 1, 0.0, 0.55, 50, true},
      {"zoomed out beyond the high end", 0, 0.1, 12.0, 100, false},
      {"a list zoom below the low end", 3, 0.1, 0.25, 0, false},
      {"truncated, not rounded", 0, 0.1, 0.1 + 2.9 * 0.456, 45, false},
      {"single picture with a fit that is not a number", 1, std::nan(""), 1.0, 100, false},
      {"a zoom that is not a number", 0, 0.1, std::nan(""), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZoomSliderPosition(c.mode, c.zoom, c.base), c.position);
    // Clamped and truncated positions have lost the exact zoom, so those rows are checked in one
    // direction only.
    if (c.both_ways) {
      EXPECT_NEAR(ZoomFromSliderPosition(c.mode, c.position, c.base), c.zoom, 1e-12);
    }
  }
  // Without a fit the single-picture range starts at the free-placement floor.
  EXPECT_DOUBLE_EQ(ZoomFromSliderPosition(1, 100, -3.0), 10 * kMinFreeZoom);
}

// A zoom set from the slider puts the slider back where it was, in every
// mode's range, so refreshing the slider never makes it step.
TEST(ZoomSlider, PositionSurvivesTheZoomItSets) {
  // Positions are truncated, so a zoom that came back a hair below its whole position would drop
  // the slider by one. Rounding differs with each value, hence the walk through all 101 positions.
  for (int mode : {0, 1, 2, 6}) {
    for (int position = 0; position <= 100; ++position) {
      SCOPED_TRACE(std::to_string(mode) + " / " + std::to_string(position));
      const double zoom = ZoomFromSliderPosition(mode, position, 0.37);
      EXPECT_EQ(ZoomSliderPosition(mode, zoom, 0.37), position);
    }
  }
}

TEST(ZoomStep, ReportsTheSliderPositionOfTheNewZoom) {
  CViewCamera cam = Camera(1.73);
  double offset = 0.0;
  ZoomContext ctx;
  ctx.mode = 0;
  // (1.91 - 0.1) / 2.9 is 62.4 percent, cut to 62; the old zoom of 1.73 would have given 56.
  const ZoomStepResult r = ZoomStep(cam, offset, ctx, -120);  // 1.91
  EXPECT_EQ(r.slider_position, 62);
  ctx.mode = 1;
  ctx.single_zoom_base = 1.0;
  // The step ends at the floor of 0.1, far below the fit of 1.0 where the slider range starts, so
  // the position is held at 0.
  cam.m_Zoom = 0.2;
  EXPECT_EQ(ZoomStep(cam, offset, ctx, 120).slider_position, 0);
}

}  // namespace
}  // namespace view
