/*
 * HsvToRgb is checked at the sector corners, outside one turn of hue, and on hues that are not
 * finite.
 */
#include "imaging/colour_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(ColourMaths, HsvToRgbSectors) {
  struct Case {
    double h, s, v;
    double r, g, b;
  };
  // Hue wraps: -120 becomes 240 and 780 becomes 60. Adding 360 to -1e-20 rounds to exactly 360,
  // which must still give red. NaN and infinity give black.
  const std::vector<Case> cases = {
      {0, 1, 1, 1, 0, 0},        {60, 1, 1, 1, 1, 0},       {120, 1, 1, 0, 1, 0},
      {180, 1, 1, 0, 1, 1},      {240, 1, 1, 0, 0, 1},      {300, 1, 1, 1, 0, 1},
      {360, 1, 1, 1, 0, 0},      {-120, 1, 1, 0, 0, 1},     {780, 1, 1, 1, 1, 0},
      {30, 1, 1, 1, 0.5, 0},     {0, 0, 0.5, 0.5, 0.5, 0.5}, {-1e-20, 1, 1, 1, 0, 0},
      {NAN, 1, 1, 0, 0, 0},      {INFINITY, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.h);
    double r = 9, g = 9, b = 9;  // stale values the call must not leave behind
    HsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-9);
    EXPECT_NEAR(g, c.g, 1e-9);
    EXPECT_NEAR(b, c.b, 1e-9);
  }
}
