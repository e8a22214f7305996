// The view's scroll bars as the mouse meets them: which part lies under a
// client point in each mode, and a thumb dragged from its press.
#include "view/view_scroll_bars.h"

#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "catalog/picture_db_test_access.h"
#include "settings/view_mode.h"

namespace view {
namespace {

// Both bars over a 500 x 600 main area from x 200; the time thumb covers the
// middle fifth of its range, the vertical thumb the top quarter.
ViewState BarState(int mode) {
  ViewState s;
  s.settings.PictureDrawMode = mode;
  s.m_Camera = PanedCamera();
  s.m_Camera.Recalc();
  return s;
}

// The vertical bar lives in the list views' state; Bars() sets it afresh.
layouts::CGLScrollBar g_vertical;

ViewScrollBars Bars() {
  ViewScrollBars bars(g_vertical);
  bars.time.m_Visible = true;
  bars.time.m_Min = 0, bars.time.m_Max = 100, bars.time.m_ThumbStart = 40, bars.time.m_ThumbEnd = 60;
  bars.list.m_Visible = true;
  bars.list.m_Min = 0, bars.list.m_Max = 100, bars.list.m_ThumbStart = 0, bars.list.m_ThumbEnd = 25;
  return bars;
}

TEST(ViewScrollBars, PartsUnderAPointByMode) {
  const ViewScrollBars bars = Bars();
  struct Case {
    const char* name;
    int mode;
    ClientPoint p;
    int part;
  };
  const Case cases[] = {
      {"time track before the thumb", settings::kModeFreePlacement, {250, 594}, layouts::kPickTimeTrackBefore},
      {"time thumb", settings::kModeFreePlacement, {440, 594}, layouts::kPickTimeThumb},
      {"time track after the thumb", settings::kModeFreePlacement, {640, 594}, layouts::kPickTimeTrackAfter},
      {"vertical thumb", settings::kModeFreePlacement, {694, 40}, layouts::kPickListThumb},
      {"vertical track below", settings::kModeFreePlacement, {694, 400}, layouts::kPickListTrackBelow},
      {"the middle of the main area", settings::kModeFreePlacement, {450, 300}, 0},
      {"a list has no time bar", settings::kModeNewest, {250, 594}, 0},
      {"a list's vertical thumb", settings::kModeNewest, {694, 40}, layouts::kPickListThumb},
      {"a list's bar reaches the bottom", settings::kModeNewest, {694, 596}, layouts::kPickListTrackBelow},
      {"the single picture has no bars", settings::kModeSinglePicture, {694, 40}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitTestScrollBars(bars, BarState(c.mode), c.p), c.part);
  }
}

TEST(ViewScrollBars, HiddenOrFlatBarsAreNeverHit) {
  ViewScrollBars bars = Bars();
  bars.time.m_Visible = false;
  bars.list.m_Max = bars.list.m_Min;
  const ViewState s = BarState(settings::kModeFreePlacement);
  EXPECT_EQ(HitTestScrollBars(bars, s, {440, 594}), 0);
  EXPECT_EQ(HitTestScrollBars(bars, s, {694, 40}), 0);
}

TEST(ViewScrollBars, AThumbDragIsRelativeToItsPressAndStopsAtTheEnds) {
  ViewScrollBars bars = Bars();
  const CViewCamera camera = BarState(settings::kModeFreePlacement).m_Camera;
  PressThumb(bars, false, {440, 594});
  // A fifth of the 500-pixel track is a fifth of the range.
  EXPECT_EQ(DragThumb(bars, camera, false, {540, 594}), std::optional<double>(60.0));
  EXPECT_DOUBLE_EQ(bars.time.m_ThumbEnd, 80.0);
  EXPECT_EQ(DragThumb(bars, camera, false, {940, 594}), std::optional<double>(80.0));
  EXPECT_EQ(DragThumb(bars, camera, false, {1040, 594}), std::nullopt);  // held at the end
  PressThumb(bars, true, {694, 40});
  EXPECT_EQ(DragThumb(bars, camera, true, {694, 190}), std::optional<double>(25.0));
  bars.list.m_Visible = false;
  EXPECT_EQ(DragThumb(bars, camera, true, {694, 340}), std::nullopt);
}

TEST(ViewScrollBars, RangesFollowTheCatalogue) {
  catalog::CPictureDb db;
  std::vector<catalog::DbRecord> records(2);
  records[0].m_Time = 86400;
  records[1].m_Time = 10 * 86400;
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  ViewState s = BarState(settings::kModeFreePlacement);
  layouts::CGLScrollBar vertical;
  ViewScrollBars bars(vertical);
  UpdateViewScrollBars(bars, s, db);
  EXPECT_TRUE(bars.time.IsVisible());
  EXPECT_DOUBLE_EQ(bars.time.m_Min, 86400.0);
  EXPECT_FALSE(bars.list.m_Horizontal);
  s.settings.PictureDrawMode = settings::kModeSinglePicture;
  UpdateViewScrollBars(bars, s, db);
  EXPECT_FALSE(bars.time.IsVisible());
  EXPECT_FALSE(bars.list.IsVisible());
}

}  // namespace
}  // namespace view
