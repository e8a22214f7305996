// The list layout pass: the shared quantities, the grouped walk with its
// bands and captions, the records each view leaves out, the labels and the
// detail report, and that a click on any drawn thumbnail picks its record.
#include "layouts/list_layout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/list_rows.h"
#include "layouts/list_source_fake.h"
#include "view/scoped_time_zone.h"

namespace layouts {
namespace {

// One world unit per pixel; the view's top edge at y 0.
ListViewport Viewport(double width, double height, double pixel = 1.0) {
  return ListViewport{0, width * pixel, 0, -height * pixel, pixel};
}

ListLayoutInput Input(int mode, const ListViewport& view, double thumb) {
  ListLayoutInput in;
  in.mode = mode;
  in.view = view;
  in.thumb = thumb;
  return in;
}

TEST(ListMetrics, ColumnsGapsAndPitches) {
  struct Case {
    const char* name;
    double width;
    bool detail;
    int columns;
  };
  const std::vector<Case> cases = {
      {"six pixels wider than a thumbnail", 106, false, 1},
      {"narrower than a thumbnail", 50, false, 1},
      {"two thumbnails and their margins", 230, false, 2},
      {"the detail report keeps one column", 230, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListMetrics m = ComputeListMetrics(Viewport(c.width, 500), 100, c.detail, false, 0);
    EXPECT_EQ(m.items_per_row, c.columns);
  }
  // The gap counts the columns before the detail report forces one.
  const ListMetrics m = ComputeListMetrics(Viewport(230, 500), 100, false, false, 7);
  EXPECT_DOUBLE_EQ(m.gap, 6);
  EXPECT_DOUBLE_EQ(m.first_x, 6);
  EXPECT_DOUBLE_EQ(m.column_pitch, 106);
  EXPECT_DOUBLE_EQ(m.row_pitch, 123);
  EXPECT_DOUBLE_EQ(m.row_gap, 23);
  EXPECT_DOUBLE_EQ(m.first_y, 1);
  EXPECT_EQ(m.cell_pixels, 106);
  const ListMetrics d = ComputeListMetrics(Viewport(230, 500), 100, true, false, 0);
  EXPECT_DOUBLE_EQ(d.gap, 6);
  EXPECT_DOUBLE_EQ(d.row_pitch, 106);
}

TEST(ListMetrics, DetailLevelFollowsTheThumbnailsOnScreenWidth) {
  struct Case {
    double pixels;
    bool detail_texture;
    int level;
  };
  const std::vector<Case> cases = {{1536, true, 10}, {1535, true, 9}, {786, true, 9},
                                   {785, true, 8},   {384, true, 8},  {192, true, 7},
                                   {191, true, 6},   {1536, false, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    EXPECT_EQ(ComputeListMetrics(Viewport(4000, 500), c.pixels, false, c.detail_texture, 0)
                  .detail_level,
              c.level);
  }
}

TEST(ListLayout, WindowWithoutAreaOrEmptyCatalogueLaysOutNothing) {
  FakeListSource one({"a"});
  FakeListSource none({});
  struct Case {
    const char* name;
    const FakeListSource& source;
    ListViewport view;
  };
  const std::vector<Case> cases = {
      {"zero pixel size", one, ListViewport{0, 0, 0, 0, 0}},
      {"zero width", one, ListViewport{5, 5, 0, -100, 1}},
      {"no records", none, Viewport(500, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListLayout layout = LayOutList(c.source, Input(4, c.view, 100));
    EXPECT_TRUE(layout.cells.empty());
    EXPECT_EQ(layout.Pick(0, 0), -1);
    EXPECT_GE(layout.metrics.items_per_row, 1);
  }
}

TEST(ListLayout, OneRecordShowsOneCellUnderTheStickyCaption) {
  FakeListSource one({"only"});
  const ListLayout layout = LayOutList(one, Input(4, Viewport(230, 500), 100));
  ASSERT_EQ(layout.cells.size(), 1u);
  ASSERT_TRUE(layout.sticky.has_value());
  EXPECT_EQ(layout.sticky->key, "only");
  EXPECT_TRUE(layout.captions.empty());
  EXPECT_EQ(layout.bands, std::vector<double>{-6});
  EXPECT_EQ(layout.visible_items, std::vector<int>{0});
}

// Two columns of 100 with a gap of 6: the first row at y -6, under a band
// (10 pixels) and the caption row (35 pixels).
TEST(ListLayout, GroupEndingInPartRowPushesTheNextBandFurther) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    double band_y;  // of the second group
    double cell_y;  // of its first record
  };
  const std::vector<Case> cases = {
      // Three records leave the second row half full: one column pitch and 40 more.
      {"part row", {"A", "A", "A", "B"}, -51 - 123 - 106 - 40, -51 - 123 - 106 - 40 - 45},
      // Two records fill the row: the band follows the row pitch alone.
      {"full row", {"A", "A", "B"}, -51 - 123, -51 - 123 - 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeListSource source(c.keys);
    const ListLayout layout = LayOutList(source, Input(4, Viewport(230, 2000), 100));
    ASSERT_EQ(layout.bands.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.bands[1], c.band_y);
    ASSERT_EQ(layout.captions.size(), 1u);
    EXPECT_EQ(layout.captions[0].key, "B");
    EXPECT_DOUBLE_EQ(layout.captions[0].y, c.band_y - 10 - 1);
    const ListCell* first_b = layout.FindCell(static_cast<int>(c.keys.size()) - 1);
    ASSERT_NE(first_b, nullptr);
    EXPECT_DOUBLE_EQ(first_b->y, c.cell_y);
    EXPECT_DOUBLE_EQ(first_b->x, 6);
  }
}

TEST(ListLayout, KeysDifferingOnlyInCaseShareAGroup) {
  FakeListSource source({"Day", "DAY", "day"});
  const ListLayout layout = LayOutList(source, Input(4, Viewport(230, 2000), 100));
  EXPECT_EQ(layout.bands.size(), 1u);
  EXPECT_TRUE(layout.captions.empty());
}

TEST(ListLayout, ViewsLeaveOutNotesUnmatchedAndUnlikeRecords) {
  FakeListSource source = FakeListSource::Groups(6, 6);
  source.At(1).m_Kind = catalog::kKindNote;
  source.At(2).m_Score = catalog::SCORE_NOT_SIMILAR;      // likeness -100
  source.At(3).m_Score = catalog::SCORE_NOT_SIMILAR / 2;  // likeness 0
  source.At(4).m_Matched = 0;
  struct Case {
    int mode;
    std::vector<int> shown;
  };
  const std::vector<Case> cases = {
      {3, {0, 2, 3, 4, 5}},  // favourites: notes only
      {6, {0, 2, 3}},        // search: ends at the first record that did not match
      {8, {0, 2, 3}},        // playlist: the same
      {7, {0, 3, 4, 5}},     // colour likeness: below -1 takes no cell
  };
  for (auto& r : {0, 4, 5}) source.At(r).m_Score = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const ListLayout layout = LayOutList(source, Input(c.mode, Viewport(230, 2000), 100));
    EXPECT_EQ(layout.visible_items, c.shown);
  }
  EXPECT_DOUBLE_EQ(Likeness(catalog::SCORE_NOT_SIMILAR), -100);
  EXPECT_DOUBLE_EQ(Likeness(catalog::SCORE_NOT_SIMILAR / 2), 0);
}

TEST(ListLayout, EveryDrawnThumbnailPicksItsRecord) {
  FakeListSource source = FakeListSource::Groups(40, 7);
  source.At(5).m_Width = 300;  // portrait
  source.At(5).m_Height = 400;
  source.At(9).m_Height = 0;  // no stored height: square
  std::vector<int> run = BuildGroupRunIndex(source, 4, nullptr);
  ListLayoutInput in = Input(4, Viewport(500, 900), 100);
  in.run_index = &run;
  const ListLayout layout = LayOutList(source, in);
  ASSERT_GT(layout.cells.size(), 10u);
  for (const ListCell& cell : layout.cells) {
    SCOPED_TRACE(cell.record);
    ASSERT_TRUE(std::isfinite(cell.picture.w) && std::isfinite(cell.picture.h));
    const double cx = cell.picture.x + cell.picture.w / 2;
    const double cy = cell.picture.y - cell.picture.h / 2;
    EXPECT_EQ(layout.Pick(cx, cy), cell.record);
  }
  // Between the cells nothing is picked.
  const ListCell& first = layout.cells.front();
  EXPECT_EQ(layout.Pick(first.x - 3, first.y - 50), -1);
  const ListCell* square = layout.FindCell(9);
  ASSERT_NE(square, nullptr);
  EXPECT_DOUBLE_EQ(square->picture.w, square->picture.h);
}

TEST(ListLayout, PassReadsOnlyTheRowsInView) {
  // 100,000 records in groups of 9, five columns, about five rows in view.
  FakeListSource source = FakeListSource::Groups(100000, 9);
  const std::vector<int> run = BuildGroupRunIndex(source, 4, nullptr);
  ListLayoutInput in = Input(4, Viewport(560, 600), 100);
  in.run_index = &run;
  in.start = 50000;
  source.ResetCounts();
  const ListLayout layout = LayOutList(source, in);
  const int per_row = layout.metrics.items_per_row;
  const int rows_in_view = static_cast<int>(600 / layout.metrics.row_pitch) + 2;
  ASSERT_FALSE(layout.cells.empty());
  EXPECT_GE(source.lowest, layout.start);
  EXPECT_LE(source.highest - source.lowest + 1, rows_in_view * per_row);
  // A record read for its record and its key.
  EXPECT_LE(source.reads, 2 * rows_in_view * per_row);
}

TEST(ListLayout, LabelsUnderTheCells) {
  FakeListSource source({"a"});
  source.At(0).m_Path = "/p/a/longname_of_the_file.jpg";
  source.At(0).m_Time = 86400 * 365;  // 1 January 1971, 00:00:00 UTC
  struct Case {
    int mode;
    double width;  // of the view in pixels; the cell is as wide
    std::string label;
  };
  ScopedTimeZone zone("UTC0");
  const std::vector<Case> cases = {
      {4, 120, "longname_of_the_f"},  // 104-pixel cells take 17 characters
      {4, 14, ""},                    // cells below 13 pixels take none
      {3, 120, "71.1.1 0:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const ListLayout layout = LayOutList(source, Input(c.mode, Viewport(c.width, 500), 100 * c.width / 120));
    ASSERT_EQ(layout.cells.size(), 1u);
    EXPECT_EQ(layout.cells[0].label, c.label);
  }
}

TEST(ListLayout, FramesFollowSelectionLockAndOpenCount) {
  FakeListSource source = FakeListSource::Groups(4, 4);
  source.selection = {1, 2};
  source.At(2).m_Flags = catalog::kFlagLocked;
  source.At(3).m_OpenCount = 1;
  const ListLayout layout = LayOutList(source, Input(3, Viewport(1000, 500), 100));
  ASSERT_EQ(layout.cells.size(), 4u);
  EXPECT_EQ(layout.cells[0].frame, FrameStyle::kNeverOpened);
  EXPECT_EQ(layout.cells[1].frame, FrameStyle::kSelected);
  EXPECT_EQ(layout.cells[2].frame, FrameStyle::kSelectedLocked);
  EXPECT_EQ(layout.cells[3].frame, FrameStyle::kPlain);
  EXPECT_FALSE(layout.top_band);
}

TEST(ListLayout, DetailReportShowsTheLinesTheRowHasRoomFor) {
  // A thumbnail of 30 and a gap of 10 give a row pitch of 40 pixels.
  FakeListSource source({"a", "a", "a"});
  ListLayoutInput in = Input(4, Viewport(62, 500), 30);
  in.detail_report = true;
  const ListLayout layout = LayOutList(source, in);
  ASSERT_DOUBLE_EQ(layout.metrics.row_pitch, 40);
  ASSERT_EQ(layout.cells.size(), 3u);
  for (const ListCell& cell : layout.cells) {
    ASSERT_TRUE(cell.detail.has_value());
    ASSERT_EQ(cell.detail->lines.size(), 2u);
    EXPECT_EQ(cell.detail->lines[0].text, "path " + std::to_string(cell.record));
    EXPECT_EQ(cell.detail->lines[1].text, "date");
    EXPECT_TRUE(cell.label.empty());
  }
  // Every record takes a row.
  EXPECT_DOUBLE_EQ(layout.cells[1].y - layout.cells[2].y, 40);
}

}  // namespace
}  // namespace layouts
