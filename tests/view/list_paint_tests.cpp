// One paint of a list view before drawing: the newest view sorts and groups
// its records by day, keeps its layout, visible items and scroll bar; a busy
// view or an empty catalogue lays out nothing; a re-sort that keeps the
// record count still rebuilds the groups; and the list's scrolling by its
// thumb and the snap of the first shown record to its row; the links from
// the cells to their keywords in the keyword pane.
#include "view/list_paint.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/keyword_palette.h"
#include "layouts/divide_kinds.h"
#include "view/camera_fixture.h"
#include "view/catalogue_fixture.h"
#include "view/divide_captions.h"
#include "view/list_orders.h"
#include "view/list_scroll.h"
#include "view/list_view_state.h"
#include "view/mouse_ports.h"
#include "view/navigation.h"
#include "view/resort.h"
#include "view/scoped_time_zone.h"
#include "view/view_scroll_bars.h"

namespace view {
namespace {

constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kFirstDay = 1700000000 / kDay * kDay + 12 * 3600;  // noon UTC

class ListPaintTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    state_.m_Camera = PanedCamera();
    state_.m_Camera.Recalc();
    state_.settings.ViewDivideMode = layouts::kDivideDay;
  }
  // `per_day` pictures on each of `days` days, oldest first.
  void TwoDays(int days, int per_day) {
    std::vector<catalog::DbRecord> records;
    for (int d = 0; d < days; ++d)
      for (int k = 0; k < per_day; ++k)
        records.push_back(Record("/p/" + std::to_string(d) + "_" + std::to_string(k) + ".jpg",
                                 kFirstDay + d * kDay + k, 0));
    catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
  }
  bool Paint(int mode) {
    state_.settings.PictureDrawMode = mode;
    return LayOutListView(state_, list_, db_, orders_, true);
  }

  ScopedTimeZone utc_{"UTC"};
  ListViewState list_;
  ListOrders orders_{state_, list_, nullptr};
};

TEST_F(ListPaintTest, NewestViewGroupsByDayNewestFirst) {
  TwoDays(2, 3);
  ASSERT_TRUE(Paint(4));
  EXPECT_EQ(Paths().front(), "/p/1_2.jpg");
  const layouts::ListLayout& layout = list_.layout;
  ASSERT_TRUE(layout.sticky.has_value());
  catalog::DbRecord newest = db_.Records()[0], oldest = db_.Records()[5];
  EXPECT_EQ(layout.sticky->key, DivideKeyText(layouts::kDivideDay, newest, false));
  ASSERT_EQ(layout.captions.size(), 1u);
  EXPECT_EQ(layout.captions[0].key, DivideKeyText(layouts::kDivideDay, oldest, false));
  EXPECT_EQ(state_.m_VisibleItems, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(state_.m_ItemsOnScreen, 6);
  // The bar runs over the records and the items on screen, its thumb from the first shown.
  const layouts::CGLScrollBar& bar = list_.scroll_bar;
  EXPECT_TRUE(bar.m_Visible);
  EXPECT_FALSE(bar.m_Horizontal);
  EXPECT_DOUBLE_EQ(bar.m_Min, 0);
  EXPECT_DOUBLE_EQ(bar.m_Max, 12);
  EXPECT_DOUBLE_EQ(bar.m_ThumbStart, 0);
  EXPECT_DOUBLE_EQ(bar.m_ThumbEnd, 6);
  // Drawn along the right edge of the main area, the thumb at its top.
  const layouts::ScrollBarShapes shapes = ListScrollBarShapes(state_, list_);
  ASSERT_EQ(shapes.parts.size(), 3u);
  const layouts::BarRect& thumb = shapes.parts[2].rect;
  const CViewCamera& c = state_.m_Camera;
  EXPECT_DOUBLE_EQ(thumb.y0, c.m_Top);
  EXPECT_NEAR(thumb.x0, c.m_Right - c.PixelsToWorld(12), 1e-12);
  EXPECT_LT(thumb.y1, c.m_Top);
  EXPECT_GT(thumb.y1, (c.m_Top + c.m_Bottom) / 2);  // half the range: less than half the bar
}

TEST_F(ListPaintTest, TheFirstShownRecordSnapsToItsRow) {
  TwoDays(1, 40);
  state_.settings.PicStartIndex = 10;
  ASSERT_TRUE(Paint(4));
  const int per_row = list_.ItemsPerRow();
  ASSERT_GT(per_row, 1);
  EXPECT_EQ(state_.settings.PicStartIndex, 10 / per_row * per_row);
  EXPECT_DOUBLE_EQ(list_.scroll_bar.m_ThumbStart, state_.settings.PicStartIndex);
}

TEST_F(ListPaintTest, BusyOrEmptyLaysOutNothing) {
  TwoDays(2, 3);
  ASSERT_TRUE(Paint(4));
  state_.m_Busy = 1;
  EXPECT_FALSE(Paint(4));
  EXPECT_TRUE(state_.m_VisibleItems.empty());
  EXPECT_TRUE(list_.layout.cells.empty());
  EXPECT_FALSE(list_.scroll_bar.IsVisible());
  state_.m_Busy = 0;
  catalog::PictureDbTestAccess::SetRecords(db_, {});
  EXPECT_FALSE(Paint(2));
  // A window without area lays out no cells.
  TwoDays(1, 3);
  state_.m_Camera.SetClientSize(0, 0);
  Paint(5);
  EXPECT_TRUE(list_.layout.cells.empty());
}

// A move of files re-sorts the folder view without changing the record
// count: the groups must follow the new paths, not the old ones.
TEST_F(ListPaintTest, AResortKeepingTheCountRebuildsTheGroups) {
  std::vector<catalog::DbRecord> records = {Record("/a/1.jpg", 1, 0), Record("/a/2.jpg", 2, 0),
                                            Record("/b/3.jpg", 3, 0)};
  catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
  ASSERT_TRUE(Paint(2));
  EXPECT_EQ(list_.run_index, (std::vector<int>{0, 1, 0}));
  catalog::DbRecord moved = db_.Records()[2];
  moved.m_Path = "/a/3.jpg";
  db_.SetRecord(2, moved);
  db_.MarkResort();
  ResortCurrentView(state_, db_, nullptr);
  orders_.Resorted(2, db_);
  ASSERT_TRUE(Paint(2));
  EXPECT_EQ(list_.run_index, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(list_.layout.captions.empty());
}

TEST_F(ListPaintTest, ThumbDragStopsAtTheEndAndSnapsToTheRow) {
  TwoDays(1, 200);
  ASSERT_TRUE(Paint(4));
  const double length = list_.scroll_bar.m_ThumbEnd - list_.scroll_bar.m_ThumbStart;
  ViewScrollBars bars(list_.scroll_bar);
  PressThumb(bars, true, ClientPoint{790, 5});
  // Half the area's height moves the thumb by half the range.
  std::optional<double> value = DragThumb(bars, state_.m_Camera, true, ClientPoint{790, 305});
  ASSERT_TRUE(value.has_value());
  EXPECT_DOUBLE_EQ(*value, list_.scroll_bar.m_Max / 2);
  value = DragThumb(bars, state_.m_Camera, true, ClientPoint{790, 100000});
  ASSERT_TRUE(value.has_value());
  EXPECT_DOUBLE_EQ(*value, list_.scroll_bar.m_Max - length);
  // The value becomes the first shown record, snapped to the start of its row.
  state_.settings.PicStartIndex = static_cast<int>(*value);
  NavigationContext context{state_, list_, db_, orders_};
  SnapListStartToGroup(context);
  EXPECT_EQ(state_.settings.PicStartIndex % list_.ItemsPerRow(), 0);
  list_.scroll_bar.m_Visible = false;
  EXPECT_FALSE(DragThumb(bars, state_.m_Camera, true, ClientPoint{790, 10}).has_value());
}

TEST_F(ListPaintTest, KeywordLinksRunFromTheCellToEachKeywordsRow) {
  TwoDays(1, 3);
  catalog::PictureDbTestAccess::Records(db_)[1].m_Keywords = {"sea", "sky"};
  state_.m_Selection = {1};
  ASSERT_TRUE(Paint(4));
  catalog::CKeywordPalette palette(folder_.path());
  ASSERT_NE(palette.AddNameAt("sky", 0, 4), -1);  // the first row; "sea" gets the next
  state_.settings.m_PaneMode = 0;
  EXPECT_TRUE(KeywordLinks(state_, list_, db_, palette).empty());
  state_.settings.m_PaneMode = kPaneKeyword;
  const std::vector<layouts::DrawLine> links = KeywordLinks(state_, list_, db_, palette);
  ASSERT_EQ(links.size(), 2u);
  const layouts::ListCell* cell = list_.layout.FindCell(1);
  ASSERT_NE(cell, nullptr);
  const CViewCamera& c = state_.m_Camera;
  std::vector<int> rows;
  ASSERT_TRUE(palette.MapNames({"sea", "sky"}, rows));
  for (std::size_t k = 0; k < links.size(); ++k) {
    SCOPED_TRACE(k);
    const layouts::DrawLine& l = links[k];
    EXPECT_TRUE(cell->picture.Contains(l.x0, l.y0));
    EXPECT_DOUBLE_EQ(l.x1, c.m_Right);
    EXPECT_DOUBLE_EQ(l.y1, c.ScreenToWorldY(rows[k]));
    EXPECT_DOUBLE_EQ(l.colour.a, 1.0);  // the record is selected
  }
  EXPECT_NE(rows[0], rows[1]);
}

// Each look at the clock takes 100 ms: the wait cursor comes once, at the
// first fifth item after 200 ms.
TEST_F(ListPaintTest, SlowThumbnailsShowTheWaitCursorOnce) {
  TwoDays(1, 12);
  ASSERT_TRUE(Paint(4));
  ASSERT_GE(list_.layout.visible_items.size(), 11u);
  std::uint64_t now = 0;
  int told = 0;
  EnsureListThumbnails(db_, list_, 4096, [&now] { return now += 100; }, [&told] { ++told; });
  EXPECT_EQ(told, 1);
}

TEST(ListCaptionFace, JapaneseCaptionsTakeTheJapaneseFaceUnderTheJapaneseInterface) {
  using namespace layouts;
  struct Case {
    const char* name;
    int mode;
    int kind;
    CaptionFace japanese_ui;
  };
  const std::vector<Case> cases = {
      {"folder view, whatever the kind", 2, kDivideYear, CaptionFace::kJapanese},
      {"day", 4, kDivideDay, CaptionFace::kJapanese},
      {"week", 5, kDivideWeek, CaptionFace::kJapanese},
      {"hour", 6, kDivideHour, CaptionFace::kJapanese},
      {"rating", 4, kDivideRating, CaptionFace::kJapanese},
      {"folder kind", 8, kDivideFolder, CaptionFace::kJapanese},
      {"year", 4, kDivideYear, CaptionFace::kLatin},
      {"month", 4, kDivideMonth, CaptionFace::kLatin},
      {"file size", 5, kDivideFileSize, CaptionFace::kLatin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListCaptionFace(c.mode, c.kind, false), c.japanese_ui);
    EXPECT_EQ(ListCaptionFace(c.mode, c.kind, true), CaptionFace::kLatin);
  }
}

}  // namespace
}  // namespace view
