// The view's own scroll bars: the thumb's place and its least size, the
// parts a point picks, and the drag of the thumb.
#include "layouts/gl_scroll_bar.h"

#include <gtest/gtest.h>

namespace layouts {
namespace {

CGLScrollBar Bar(bool horizontal, double start, double end) {
  CGLScrollBar bar;
  bar.m_Horizontal = horizontal;
  bar.m_Visible = true;
  bar.m_ThumbStart = start;
  bar.m_ThumbEnd = end;
  return bar;
}

TEST(GLScrollBar, EmptyRangeOrHiddenBarHasNoParts) {
  CGLScrollBar flat = Bar(true, 0, 0);
  flat.m_Max = flat.m_Min;
  EXPECT_TRUE(flat.Shapes(0, 100, 12, 0, 1, false).parts.empty());
  CGLScrollBar hidden = Bar(false, 10, 20);
  hidden.m_Visible = false;
  const ScrollBarShapes shapes = hidden.Shapes(88, 100, 100, 0, 1, false);
  EXPECT_TRUE(shapes.parts.empty());
  EXPECT_EQ(shapes.Pick(94, 50, 1), -1);
  EXPECT_FALSE(hidden.Drag(5, 5, 100, 100));
}

TEST(GLScrollBar, ThumbPlaceAndLeastSize) {
  // A horizontal bar 212 wide: 200 of track for the range after the 12 of least thumb.
  const ScrollBarShapes wide = Bar(true, 25, 75).Shapes(0, 212, 12, 0, 1, false);
  ASSERT_EQ(wide.parts.size(), 3u);
  EXPECT_DOUBLE_EQ(wide.thumb_box.x0, 50);
  EXPECT_DOUBLE_EQ(wide.thumb_box.x1, 151);
  // A thin thumb is drawn 12 pixels longer than its share.
  const ScrollBarShapes thin = Bar(true, 50, 51).Shapes(0, 212, 12, 0, 1, false);
  EXPECT_DOUBLE_EQ(thin.thumb_box.x1 - thin.thumb_box.x0, 2 + 1 + 12);
  // Vertical, from the top at 100 down to 0.
  const ScrollBarShapes tall = Bar(false, 0, 50).Shapes(88, 100, 100, 0, 1, false);
  EXPECT_DOUBLE_EQ(tall.thumb_box.y0, 100);
  EXPECT_DOUBLE_EQ(tall.thumb_box.y1, 100 + 0.5 * (12 - 100) - 1);
}

TEST(GLScrollBar, PartsPickTheirNames) {
  const ScrollBarShapes h = Bar(true, 25, 75).Shapes(0, 212, 12, 0, 1, false);
  const ScrollBarShapes v = Bar(false, 25, 50).Shapes(88, 100, 100, 0, 1, false);
  struct Case {
    const char* name;
    const ScrollBarShapes& bar;
    double x, y;
    int pick;
  };
  const std::vector<Case> cases = {
      {"before the thumb", h, 20, 6, kPickTimeTrackBefore},
      {"after the thumb", h, 200, 6, kPickTimeTrackAfter},
      {"on the thumb", h, 100, 6, kPickTimeThumb},
      {"on the thumb's outline", h, 50, 6, kPickTimeThumb},
      {"above the thumb", v, 94, 95, kPickListTrackAbove},
      {"below the thumb", v, 94, 5, kPickListTrackBelow},
      {"on the vertical thumb", v, 94, 65, kPickListThumb},
      {"outside", h, 100, 40, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bar.Pick(c.x, c.y, 1), c.pick);
  }
}

TEST(GLScrollBar, DragIsRelativeToThePressAndStaysInTheRange) {
  CGLScrollBar v = Bar(false, 10, 30);
  v.Press(0, 50);
  ASSERT_TRUE(v.Drag(0, 60, 12, 100));  // 10 of 100 pixels: a tenth of the range
  EXPECT_DOUBLE_EQ(v.m_ThumbStart, 20);
  EXPECT_DOUBLE_EQ(v.m_ThumbEnd, 40);
  ASSERT_TRUE(v.Drag(0, 5000, 12, 100));  // far below: the end at the maximum
  EXPECT_DOUBLE_EQ(v.m_ThumbEnd, 100);
  EXPECT_DOUBLE_EQ(v.m_ThumbStart, 80);
  CGLScrollBar h = Bar(true, 40, 60);
  h.Press(100, 0);
  ASSERT_TRUE(h.Drag(-900, 0, 100, 12));
  EXPECT_DOUBLE_EQ(h.m_ThumbStart, 0);
  // A thumb covering the range cannot move.
  CGLScrollBar full = Bar(true, 0, 100);
  full.Press(0, 0);
  ASSERT_TRUE(full.Drag(50, 0, 100, 12));
  EXPECT_DOUBLE_EQ(full.m_ThumbStart, 0);
  // A track without size (a minimised window) moves nothing.
  EXPECT_FALSE(h.Drag(10, 0, 0, 12));
}

TEST(GLScrollBar, PlacementAlongTheEdges) {
  const BarPlacement p{-50, 50, 40, -40, 0.5};
  const BarRect time = TimeBarRect(p);
  EXPECT_DOUBLE_EQ(time.y0, -34);
  EXPECT_DOUBLE_EQ(time.y1, -40);
  const BarRect list = ListBarRect(p, false);
  EXPECT_DOUBLE_EQ(list.x0, 44);
  EXPECT_DOUBLE_EQ(list.y1, -40);
  EXPECT_DOUBLE_EQ(ListBarRect(p, true).y1, -34);
}

}  // namespace
}  // namespace layouts
