/*
 * Pins down the arithmetic of CViewCamera, which maps a client area in pixels to a world rectangle
 * whose x axis is time in days. Margins are taken off the client size to give the main area, and
 * Recalc derives the aspect and the visible rectangle from that area, the zoom and the centre.
 * Tests that write fields directly therefore call Recalc, or SetPaneMargins, before reading
 * results. Most tests run a table of named cases, many built on PanedCamera, an 800 x 600 client
 * with a 200 pixel tree pane and a 100 pixel keyword pane.
 */
#include "view/view_camera.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

// The main area is the client less its margins: 640 - 80 - 50 = 510 wide and 480 - 40 - 60 = 380
// high, an aspect of about 1.342. The visible half width is 1 / zoom, here 1, which gives 99 to
// 101 around the centre; the half height is that divided by the aspect.
TEST(ViewCamera, StartsWithTheDefaultViewport) {
  const CViewCamera c;
  EXPECT_EQ(c.m_ClientW, 640);
  EXPECT_EQ(c.m_ClientH, 480);
  EXPECT_EQ(c.m_ViewW, 510);
  EXPECT_EQ(c.m_ViewH, 380);
  EXPECT_EQ(c.m_MarginLeft, 80);
  EXPECT_EQ(c.m_MarginRight, 50);
  EXPECT_EQ(c.m_MarginTop, 40);
  EXPECT_EQ(c.m_MarginBottom, 60);
  EXPECT_DOUBLE_EQ(c.m_Aspect, 1.3421052631578947);
  EXPECT_DOUBLE_EQ(c.m_CenterX, 100.0);
  EXPECT_DOUBLE_EQ(c.m_Left, 99.0);
  EXPECT_DOUBLE_EQ(c.m_Right, 101.0);
  EXPECT_DOUBLE_EQ(c.m_Top, 1.0 / 1.3421052631578947);
  EXPECT_DOUBLE_EQ(c.m_Bottom, -1.0 / 1.3421052631578947);
  // The defaults are a recalculated camera: a recalculation changes nothing.
  CViewCamera again = c;
  again.Recalc();
  EXPECT_DOUBLE_EQ(again.m_Top, c.m_Top);
  EXPECT_DOUBLE_EQ(again.m_Left, c.m_Left);
}

// Recalc raises a centre below 100 days to exactly 100 and builds the rectangle around the
// corrected value. Not-a-number needs care, as it compares false with everything and would slip
// past a plain "less than 100" test.
TEST(ViewCamera, CentreNeverShowsTheFirstHundredDays) {
  struct Case {
    std::string name;
    double centre;
    double expected;
  };
  const std::vector<Case> cases = {
      {"99.9 days", 99.9, 100.0},
      {"100 days stays", 100.0, 100.0},
      {"less than a second short", 100.0 - 0.5 / 86400.0, 100.0},
      {"a day before 1970", -1.0, 100.0},
      {"not a number", std::nan(""), 100.0},
      {"a recent date", 20000.25, 20000.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam;
    cam.m_CenterX = c.centre;
    cam.Recalc();
    EXPECT_DOUBLE_EQ(cam.m_CenterX, c.expected);
    // The clamp moves the rectangle without resizing it: its width is still 2 / zoom.
    EXPECT_DOUBLE_EQ(cam.m_Right - cam.m_Left, 2.0 / cam.m_Zoom);
    EXPECT_DOUBLE_EQ((cam.m_Left + cam.m_Right) / 2, c.expected);
  }
}

// Zoom 4 shows 2 / 4 = 0.5 days across 500 pixels. The height is 0.5 / (500 / 600) = 0.6, so with
// the centre at 0.25 the view runs from -0.05 to 0.55. The keyword pane begins at 800 - 100 = 700.
TEST(ViewCamera, RectangleFollowsZoomAspectAndCentre) {
  const CViewCamera c = PanedCamera(15000.0, 0.25, 4.0);
  EXPECT_EQ(c.m_ViewW, 500);
  EXPECT_EQ(c.m_ViewH, 600);
  EXPECT_NEAR(c.m_Aspect, 0.8333333333, 1e-9);
  EXPECT_DOUBLE_EQ(c.m_Left, 14999.75);
  EXPECT_DOUBLE_EQ(c.m_Right, 15000.25);
  EXPECT_DOUBLE_EQ(c.m_Top - c.m_Bottom, 0.5 / c.m_Aspect);
  EXPECT_DOUBLE_EQ((c.m_Top + c.m_Bottom) / 2, 0.25);
  EXPECT_DOUBLE_EQ(c.GetKeywordPaneLeft(), 700.0);
}

// Zones are numbered row by row from 1 at the top left to 9 at the bottom right. A boundary pixel
// belongs to the zone that starts there: x 199 is still tree and 200 is main; with a 60 pixel
// bottom strip y 539 is main and 540 is strip. Points outside the window fall into the nearest
// outer column or row, which a captured mouse relies on, so y 900 gives zone 8 even when the
// bottom margin is 0.
TEST(ViewCamera, ZonesCutTheClientIntoAThreeByThreeGrid) {
  struct Case {
    std::string name;
    int top, bottom;
    int x, y;
    int zone;
  };
  const std::vector<Case> cases = {
      {"tree pane", 0, 0, 150, 10, 4},
      {"main area, bottom row", 0, 0, 650, 599, 5},
      {"keyword pane, top row", 0, 0, 750, 0, 6},
      {"last tree pixel", 0, 0, 199, 300, 4},
      {"first main pixel", 0, 0, 200, 300, 5},
      {"last main pixel", 0, 0, 699, 300, 5},
      {"first keyword pixel", 0, 0, 700, 300, 6},
      {"left of the window (captured mouse)", 0, 0, -20, 300, 4},
      {"below the window", 0, 0, 400, 900, 8},
      {"top strip over the tree", 40, 60, 10, 39, 1},
      {"top strip over the main area", 40, 60, 400, 0, 2},
      {"top strip over the keyword pane", 40, 60, 799, 20, 3},
      {"main area below the top strip", 40, 60, 400, 40, 5},
      {"last main row above the bottom strip", 40, 60, 400, 539, 5},
      {"bottom strip over the tree", 40, 60, 0, 540, 7},
      {"bottom strip over the main area", 40, 60, 400, 599, 8},
      {"bottom strip over the keyword pane", 40, 60, 750, 560, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = PanedCamera();
    cam.m_MarginTop = c.top;
    cam.m_MarginBottom = c.bottom;
    cam.Recalc();
    EXPECT_EQ(cam.HitZone(c.x, c.y), c.zone);
  }
  EXPECT_TRUE(IsTreePaneZone(1) && IsTreePaneZone(4) && IsTreePaneZone(7));
  EXPECT_TRUE(IsKeywordPaneZone(3) && IsKeywordPaneZone(6) && IsKeywordPaneZone(9));
  EXPECT_FALSE(IsTreePaneZone(kZoneMain) || IsKeywordPaneZone(kZoneMain) ||
               IsTreePaneZone(2) || IsKeywordPaneZone(8));
}

// Screen positions are whole pixels, so going to world coordinates and back may be off by one, at
// any zoom or margin tried here.
TEST(ViewCamera, ScreenAndWorldRoundTripWithinAPixel) {
  struct Case {
    std::string name;
    int top, bottom;
    double zoom;
    double centre_x, centre_y;
  };
  const std::vector<Case> cases = {
      {"side panes only", 0, 0, 1.0, 12000.0, 0.0},
      {"all four margins", 40, 60, 1.0, 12000.0, 0.3},
      {"zoomed far in", 0, 0, 250.0, 18000.125, -0.2},
      {"zoomed far out", 40, 60, 0.1, 400.0, 2.0},
  };
  const int points[][2] = {{200, 0}, {201, 41}, {450, 300}, {699, 599}, {333, 123}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = PanedCamera(c.centre_x, c.centre_y, c.zoom);
    cam.m_MarginTop = c.top;
    cam.m_MarginBottom = c.bottom;
    cam.Recalc();
    for (const auto& p : points) {
      SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
      const double wx = cam.ScreenToWorldX(p[0]);
      const double wy = cam.ScreenToWorldY(p[1]);
      EXPECT_LE(std::abs(cam.WorldToScreenX(wx) - p[0]), 1);
      EXPECT_LE(std::abs(cam.WorldToScreenY(wy) - p[1]), 1);
    }
    // The main area's corners are the visible rectangle's.
    EXPECT_NEAR(cam.ScreenToWorldX(cam.m_MarginLeft), cam.m_Left, 1e-9);
    EXPECT_NEAR(cam.ScreenToWorldX(cam.m_MarginLeft + cam.m_ViewW), cam.m_Right, 1e-9);
    EXPECT_NEAR(cam.ScreenToWorldY(cam.m_MarginTop), cam.m_Top, 1e-9);
    EXPECT_NEAR(cam.ScreenToWorldY(cam.m_MarginTop + cam.m_ViewH), cam.m_Bottom, 1e-9);
    // One scale serves both axes.
    EXPECT_NEAR(cam.PixelsToWorld(cam.m_ViewW), cam.m_Right - cam.m_Left, 1e-9);
    EXPECT_NEAR(cam.PixelsToWorld(cam.m_ViewH), cam.m_Top - cam.m_Bottom, 1e-9);
    EXPECT_NEAR(cam.WorldToPixels(cam.PixelsToWorld(37)), 37.0, 1e-9);
  }
}

// Two millionths of a day over 500 pixels is 2.5e8 pixels per day, so a point 1e9 days away lies
// far outside int. Converting such a double to int is undefined, hence the limits. World y grows
// upwards and screen y downwards, which is why the ends are swapped for y.
TEST(ViewCamera, FarOffPointsStayAtTheEndsOfTheScreenRange) {
  const CViewCamera cam = PanedCamera(10000.0, 0.0, 1e6);
  EXPECT_EQ(cam.WorldToScreenX(-1e9), std::numeric_limits<int>::min());
  EXPECT_EQ(cam.WorldToScreenX(1e9), std::numeric_limits<int>::max());
  EXPECT_EQ(cam.WorldToScreenY(1e9), std::numeric_limits<int>::min());
  EXPECT_EQ(cam.WorldToScreenY(-1e9), std::numeric_limits<int>::max());
}

// A window made 0 x 0, minimised, or narrower than its panes has no main area:
// the rectangle stays as it was and no conversion divides by the empty area.
TEST(ViewCamera, EmptyMainAreaKeepsTheRectangle) {
  struct Case {
    std::string name;
    int width, height;
  };
  const std::vector<Case> cases = {
      {"0 x 0", 0, 0},
      {"no width", 0, 600},
      {"no height", 800, 0},
      {"narrower than the panes", 250, 600},
      {"exactly the panes", 300, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam = PanedCamera(12000.0, 0.0, 2.0);
    const CViewCamera before = cam;
    // Panes of 200 + 100 leave 250 - 300 = -50 pixels in one case and exactly 0 in another; both
    // count as no main area.
    cam.SetClientSize(c.width, c.height);
    EXPECT_FALSE(cam.HasMainArea());
    EXPECT_DOUBLE_EQ(cam.m_Aspect, before.m_Aspect);
    EXPECT_DOUBLE_EQ(cam.m_Left, before.m_Left);
    EXPECT_DOUBLE_EQ(cam.m_Right, before.m_Right);
    EXPECT_DOUBLE_EQ(cam.m_Top, before.m_Top);
    EXPECT_DOUBLE_EQ(cam.m_Bottom, before.m_Bottom);
    EXPECT_EQ(cam.PixelsToWorld(0), 0.0);
    EXPECT_EQ(cam.PixelsToWorld(10), 0.0);
    EXPECT_EQ(cam.WorldToPixels(1.0), 0.0);
    // Pixel distances convert to 0 without a main area, so every screen point maps to the centre.
    EXPECT_DOUBLE_EQ(cam.ScreenToWorldX(10), cam.m_CenterX);
    EXPECT_DOUBLE_EQ(cam.ScreenToWorldY(10), cam.m_CenterY);
    EXPECT_TRUE(std::isfinite(cam.ZoomToFitWidth(1.0 / 6)));
    EXPECT_TRUE(std::isfinite(cam.ZoomToFitHeight(1.0 / 6)));
    // Growing again brings the main area back.
    cam.SetClientSize(800, 600);
    EXPECT_TRUE(cam.HasMainArea());
    EXPECT_EQ(cam.m_ViewW, 500);
  }
}

// The visible width is 2 / zoom, so fitting 0.5 needs zoom 4. The visible height is 2 / (zoom *
// aspect), so fitting 0.5 there needs 4 / 0.8333 = 4.8. Zero, negative and not-a-number sizes
// return the current zoom, which avoids dividing by them.
TEST(ViewCamera, FitZoomsFillWidthOrHeight) {
  CViewCamera cam = PanedCamera();  // 500 x 600
  EXPECT_DOUBLE_EQ(cam.ZoomToFitWidth(0.5), 4.0);
  EXPECT_DOUBLE_EQ(cam.ZoomToFitHeight(0.5), 4.0 / (500.0 / 600.0));
  cam.m_Zoom = 3.0;
  // Nothing to fit: the zoom stays.
  EXPECT_DOUBLE_EQ(cam.ZoomToFitWidth(0.0), 3.0);
  EXPECT_DOUBLE_EQ(cam.ZoomToFitHeight(-1.0), 3.0);
  EXPECT_DOUBLE_EQ(cam.ZoomToFitWidth(std::nan("")), 3.0);
}

// The mode works as two bits, 1 for the tree pane and 2 for the keyword pane. A shown pane's
// stored width is held within 2 to 640 or 2 to 320 pixels, so it can't vanish or grow without
// bound; a hidden pane gets margin 0 whatever its stored width.
TEST(ViewCamera, PaneMarginsFollowThePaneModeWithinTheDragLimits) {
  struct Case {
    std::string name;
    int mode, tree, keyword;
    int left, right;
  };
  const std::vector<Case> cases = {
      {"both panes", 3, 200, 100, 200, 100},
      {"tree only", 1, 200, 100, 200, 0},
      {"keywords only", 2, 200, 100, 0, 100},
      {"no panes", 0, 200, 100, 0, 0},
      {"stored widths of zero", 3, 0, 0, 2, 2},
      {"negative stored widths", 3, -50, -7, 2, 2},
      {"stored widths beyond the limits", 3, 5000, 5000, 640, 320},
      {"the limits themselves", 3, 640, 320, 640, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewCamera cam;
    // The size is written straight into the fields, so the view size checked below comes from
    // SetPaneMargins, which also zeroes the default top and bottom margins. At 1200 wide even both
    // limits leave 1200 - 640 - 320 = 240 pixels.
    cam.m_ClientW = 1200;
    cam.m_ClientH = 700;
    cam.SetPaneMargins(c.mode, c.tree, c.keyword);
    EXPECT_EQ(cam.m_MarginLeft, c.left);
    EXPECT_EQ(cam.m_MarginRight, c.right);
    EXPECT_EQ(cam.m_MarginTop, 0);
    EXPECT_EQ(cam.m_MarginBottom, 0);
    EXPECT_EQ(cam.m_ViewW, 1200 - c.left - c.right);
    EXPECT_EQ(cam.m_ViewH, 700);
  }
}

// Whole pixels are rounded, not truncated: 301 * 1.5 = 451.5 gives 452. A zero, negative or
// not-a-number scale acts as 1, so the window keeps its size.
TEST(ViewCamera, DevicePixelsScaleTheClientSize) {
  struct Case {
    std::string name;
    int logical;
    double scale;
    int device;
  };
  const std::vector<Case> cases = {
      {"scale 1", 640, 1.0, 640},
      {"scale 2", 640, 2.0, 1280},
      {"scale 1.5 rounds", 301, 1.5, 452},
      {"no scale", 640, 0.0, 640},
      {"negative scale", 640, -2.0, 640},
      {"scale not a number", 640, std::nan(""), 640},
      {"empty window", 0, 2.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToDevicePixels(c.logical, c.scale), c.device);
  }
  // Given a double, the function keeps the fraction.
  EXPECT_DOUBLE_EQ(ToDevicePixels(10.25, 2.0), 20.5);
  // A click at logical (150, 10) under scale 2 lands in the tree pane of a
  // camera sized in device pixels.
  CViewCamera cam;
  cam.m_ClientW = ToDevicePixels(800, 2.0);
  cam.m_ClientH = ToDevicePixels(600, 2.0);
  cam.SetPaneMargins(3, 400, 200);
  // Mouse points must be scaled like the client size: 150 becomes 300, inside the 400 pixel tree
  // pane, and 250 becomes 500, in the main area. Unscaled, the second point would wrongly count as
  // tree.
  EXPECT_EQ(cam.HitZone(ToDevicePixels(150, 2.0), ToDevicePixels(10, 2.0)), 4);
  EXPECT_EQ(cam.HitZone(ToDevicePixels(250, 2.0), ToDevicePixels(10, 2.0)), 5);
}

// A day is 86400 seconds, so 1.5 days is 129600 and the extra 0.4 second is dropped, towards zero
// on both sides of 1970. Values beyond the 64-bit range stop at its ends and not-a-number gives 0,
// because a direct conversion of either would be undefined.
TEST(ViewCamera, SecondsAndDays) {
  struct Case {
    std::string name;
    double days;
    std::int64_t seconds;
  };
  const std::vector<Case> cases = {
      {"100 days", 100.0, 8640000},
      {"a fraction truncates", 1.5 + 0.4 / 86400.0, 129600},
      {"before 1970 truncates toward zero", -1.5 - 0.4 / 86400.0, -129600},
      {"not a number", std::nan(""), 0},
      {"far beyond the range", 1e300, std::numeric_limits<std::int64_t>::max()},
      {"far below the range", -1e300, std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DaysToSeconds(c.days), c.seconds);
  }
  EXPECT_DOUBLE_EQ(SecondsToDays(-43200), -0.5);
  EXPECT_DOUBLE_EQ(SecondsToDays(8640000), 100.0);
}

}  // namespace
}  // namespace view
