// The rows of the list views: the group run index, the row steps, the snap
// of the first shown record, the clamp past sticky notes and the scrolling by
// rows and by pixels.
#include "layouts/list_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/list_source_fake.h"

namespace layouts {
namespace {

TEST(ListRows, RunIndexCountsWithinEachGroup) {
  struct Case {
    const char* name;
    int mode;
    std::vector<std::string> keys;
    std::vector<int> run;
  };
  const std::vector<Case> cases = {
      {"separator kind", 4, {"a", "a", "b", "b", "b", "a"}, {0, 1, 0, 1, 2, 0}},
      {"exact bytes", 5, {"a", "A", "A"}, {0, 0, 1}},
      // The folder view groups by the part before the last separator.
      {"folders", 2, {"/x/", "/x/", "/y/", "no folder", "no folder"}, {0, 1, 0, 0, 0}},
      {"no groups", 3, {"a", "b", "c"}, {0, 0, 0}},
      {"empty", 4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeListSource source(c.keys);
    EXPECT_EQ(BuildGroupRunIndex(source, c.mode, nullptr), c.run);
  }
}

TEST(ListRows, RowStepsFollowTheGroups) {
  // Groups of 5 and 3 records, two to a row: rows start at 0, 2, 4, 5 and 7.
  const std::vector<int> run = {0, 1, 2, 3, 4, 0, 1, 2};
  struct Case {
    int start, direction, step;
  };
  const std::vector<Case> cases = {
      {0, 1, 2}, {4, 1, 1}, {5, 1, 2}, {7, 1, 1},
      {5, -1, 1},  // the first row of a group back to the last row of the one before
      {4, -1, 2}, {2, -1, 2}, {0, -1, 1}, {8, 1, 0}, {-1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.direction);
    EXPECT_EQ(CountRowStep(run, 2, c.start, c.direction), c.step);
  }
  // One record a row: every step is one record.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(CountRowStep(run, 1, i, -1), 1);
  EXPECT_EQ(SnapFirstRowToGroup(run, 2, 3), 2);
  EXPECT_EQ(SnapFirstRowToGroup(run, 2, 6), 5);
  EXPECT_EQ(SnapFirstRowToGroup(run, 2, 99), 7);
  EXPECT_EQ(SnapFirstRowToGroup({}, 2, 5), 0);
}

TEST(ListRows, ClampImageIndexSkipsStickyNotes) {
  FakeListSource source = FakeListSource::Groups(5, 5);
  source.At(0).m_Kind = catalog::kKindNote;
  source.At(3).m_Kind = catalog::kKindNote;
  source.At(4).m_Kind = catalog::kKindNote;
  struct Case {
    int in, out;
  };
  for (const Case& c : std::vector<Case>{{-3, 1}, {0, 1}, {2, 2}, {3, 0}, {5, 0}, {9, 0}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ClampImageIndex(source, c.in), c.out);
  }
  EXPECT_EQ(ClampImageIndex(FakeListSource({}), 4), 0);
}

class ListScrolling : public ::testing::Test {
 protected:
  ListScroll Rows(int mode, int per_row, ListScroll from, int rows, bool detail = false) {
    const std::vector<int> run = BuildGroupRunIndex(source_, mode, nullptr);
    ListRowsContext context{source_, run, mode, detail, per_row};
    ScrollListRows(from, context, rows);
    return from;
  }
  // Groups of 5 and 4 records.
  FakeListSource source_ = FakeListSource({"a", "a", "a", "a", "a", "b", "b", "b", "b"});
};

TEST_F(ListScrolling, ByRowsInEachKindOfView) {
  struct Case {
    const char* name;
    int mode, per_row;
    ListScroll from;
    int rows;
    int start;
    double offset;
  };
  const std::vector<Case> cases = {
      {"grouped down", 4, 2, {0, 0}, 2, 4, 0},
      {"grouped into the next group", 4, 2, {4, 0}, 1, 5, 0},
      {"grouped up over the group start", 4, 2, {5, 0}, -1, 4, 0},
      {"grouped up past the top", 4, 2, {2, -3}, -5, 0, 0},
      {"favourites by items per row", 3, 2, {2, 0}, 2, 6, 0},
      // Nine records fill three rows of three exactly: the last row starts at 6.
      {"favourites stop at the last row", 3, 3, {3, 0.5}, 5, 6, 0},
      {"nothing for no rows", 3, 2, {3, 0.5}, 0, 3, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListScroll to = Rows(c.mode, c.per_row, c.from, c.rows);
    EXPECT_EQ(to.start, c.start);
    EXPECT_DOUBLE_EQ(to.offset, c.offset);
  }
  // The detail report moves by records.
  EXPECT_EQ(Rows(4, 1, {1, 0}, 3, true).start, 4);
}

TEST_F(ListScrolling, ByPixelsCarriesWholeRowsAndStopsAtTheEnds) {
  const std::vector<int> run = BuildGroupRunIndex(source_, 3, nullptr);
  ListRowsContext context{source_, run, 3, false, 2};
  struct Case {
    const char* name;
    ListScroll from;
    int pixels;
    ListScroll to;
  };
  // Rows 10 high, one world unit a pixel; negative pixels scroll forward.
  const std::vector<Case> cases = {
      {"within the row", {2, 0}, -4, {2, 4}},
      {"over two rows drops the remainder", {2, 5}, -21, {6, 0}},
      {"back a row keeps the remainder", {4, 2}, 5, {2, 7}},
      {"back past the first row", {2, 2}, 25, {0, 0}},
      {"at the top", {0, 0}, 5, {0, 0}},
      {"past the last row", {6, 0}, -30, {8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScroll s = c.from;
    ScrollListByPixels(s, context, c.pixels, 1.0, 10.0);
    EXPECT_EQ(s.start, c.to.start);
    EXPECT_DOUBLE_EQ(s.offset, c.to.offset);
  }
}

TEST_F(ListScrolling, ByPixelsSkipsStickyNotes) {
  source_.At(2).m_Kind = catalog::kKindNote;
  source_.At(3).m_Kind = catalog::kKindNote;
  const std::vector<int> run = BuildGroupRunIndex(source_, 3, nullptr);
  ListRowsContext context{source_, run, 3, false, 2};
  ListScroll s{2, 3};
  ScrollListByPixels(s, context, -2, 1.0, 10.0);
  EXPECT_EQ(s.start, 4);
  EXPECT_DOUBLE_EQ(s.offset, 0);
  // No row pitch (a window without area): nothing moves.
  ListScroll still{4, 1};
  ScrollListByPixels(still, context, -50, 1.0, 0.0);
  EXPECT_EQ(still.start, 4);
}

}  // namespace
}  // namespace layouts
