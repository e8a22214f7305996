// The stems, axis points, notes and depth labels of free placement.
#include "layouts/scene_marks.h"

#include <set>

#include <gtest/gtest.h>

#include "layouts/placement_fixture.h"

namespace layouts {
namespace {

// Feeds small lists of records to LayoutSceneMarks and checks the four lists it returns: stems,
// axis points, notes and depth labels. Marks passes the records as visible in index order and
// answers the layout through callbacks: reading a record, whether it is selected, and the text of
// a note. What is drawn then depends on the record, the selection and the SceneMarksView, whose
// defaults leave the keyword pane and the depth labels off.
constexpr Rgba kGreyStem{0.8, 0.8, 0.8, 1}, kGreyPoint{0.5, 0.5, 0.5, 1};
constexpr Rgba kRed{1, 0, 0, 1}, kMagenta{1, 0, 1, 1};

SceneMarks Marks(const FakeRecords& f, const std::set<int>& selected, SceneMarksView v = {}) {
  std::vector<int> visible;
  for (int i = 0; i < f.Count(); ++i) visible.push_back(i);
  return LayoutSceneMarks(
      visible, [&f](int i, catalog::DbRecord& out) { return f.Get(i, out); },
      [&selected](int i) { return selected.count(i) != 0; },
      [](int i, const catalog::DbRecord&) { return "note " + std::to_string(i); }, v);
}

TEST(SceneMarks, StemsAndPointsBySelectionLockAndOffset) {
  struct Case {
    const char* name;
    float offset_x;
    bool selected, locked;
    std::uint8_t kind;
    bool stem, point;
    Rgba colour;  // of the point, and of the stem when there is one
  };
  // A point is expected in each case except the selected note. A stem needs a further reason,
  // either an offset from the moment or a selection. Red marks a selected record, magenta one that
  // is locked as well.
  const Case cases[] = {
      {"on its moment, plain: the point only", 0, false, false, catalog::kKindPicture, false, true,
       kGreyPoint},
      {"moved off its moment, plain", 0.5f, false, false, catalog::kKindPicture, true, true,
       kGreyPoint},
      {"on its moment, selected: a red stem up", 0, true, false, catalog::kKindPicture, true, true,
       kRed},
      {"selected and locked", 0.5f, true, true, catalog::kKindPicture, true, true, kMagenta},
      {"a selected note: nothing", 0.5f, true, false, catalog::kKindNote, false, false, kRed},
      {"a plain note moved off", 0.5f, false, false, catalog::kKindNote, true, true, kGreyPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRecords f;
    f.Add(100, c.offset_x, -0.3f, c.locked, c.kind);
    const SceneMarks m = Marks(f, c.selected ? std::set<int>{0} : std::set<int>{});
    ASSERT_EQ(m.stems.size(), c.stem ? 1u : 0u);
    ASSERT_EQ(m.points.size(), c.point ? 1u : 0u);
    if (c.point) {
      EXPECT_EQ(m.points[0].x, 100);
      EXPECT_EQ(m.points[0].colour, c.colour);
    }
    if (c.stem) {
      const SceneLine& s = m.stems[0];
      EXPECT_EQ(s.colour, c.selected ? c.colour : kGreyStem);
      // The stem runs from the record's moment on the time line to its placed position, so a
      // selected record with an offset of 0 gets a vertical one, from (100, 0) to (100, -0.3).
      EXPECT_EQ(s.x0, 100);
      EXPECT_EQ(s.y0, 0);
      EXPECT_DOUBLE_EQ(s.x1, 100 + c.offset_x);
      EXPECT_FLOAT_EQ(static_cast<float>(s.y1), -0.3f);
    }
  }
}

TEST(SceneMarks, TheKeywordPaneTakesTheStemsAway) {
  FakeRecords f;
  // Without the pane both records would have a stem, since each is off its moment; the second is
  // selected besides.
  f.Add(100, 0.5f);
  f.Add(101, 0.5f);
  SceneMarksView v;
  v.keyword_pane = true;
  const SceneMarks m = Marks(f, {1}, v);
  EXPECT_TRUE(m.stems.empty());
  EXPECT_TRUE(m.points.empty());
}

TEST(SceneMarks, NotesAreSizedInPixelsAndFramedBySelection) {
  FakeRecords f;
  const int plain = f.Add(100, 0.25f, 0.5f, false, catalog::kKindNote);
  const int locked = f.Add(101, 0, 0, true, catalog::kKindNote);
  f.Add(102);  // a picture: no note
  f.records[plain].m_Width = 120;
  f.records[plain].m_Height = 40;
  f.records[plain].m_Scale = 2.0f;
  SceneMarksView v;
  v.pixel = 0.001;
  v.right = 100.5;
  v.keyword_pane = true;
  const SceneMarks m = Marks(f, {locked}, v);
  ASSERT_EQ(m.notes.size(), 2u);
  const NoteShape& n = m.notes[0];
  EXPECT_EQ(n.index, plain);
  EXPECT_DOUBLE_EQ(n.x, 100.25);
  EXPECT_NEAR(n.width, 0.24, 1e-9);   // 120 pixels at scale 2
  EXPECT_NEAR(n.height, 0.08, 1e-9);
  EXPECT_NEAR(n.text_y, 0.5 + 0.04, 1e-7);  // the text is not scaled
  EXPECT_EQ(n.text, "note 0");
  EXPECT_EQ(n.frame, (Rgba{0, 0, 0, 1}));
  EXPECT_EQ(n.frame_width, 1);
  // The space left is 100.5 - 100.25 = 0.25 days, which at 0.001 per pixel makes 250 pixels.
  EXPECT_EQ(n.clip_pixels, 250);  // from the note to the right edge
  // Picked as a plain square over the same place.
  const ThumbnailShape pick = NotePickShape(n);
  EXPECT_EQ(pick.index, plain);
  // A note's x and y are its corner but the pick shape's are its middle, so half the width and
  // half the height are added.
  EXPECT_NEAR(pick.x, 100.25 + 0.12, 1e-9);
  EXPECT_NEAR(pick.y, 0.5 + 0.04, 1e-7);
  EXPECT_NEAR(pick.scale_x, 0.24, 1e-9);
  EXPECT_NEAR(pick.scale_y, 0.08, 1e-9);
  EXPECT_EQ(pick.rotation, 0);
  EXPECT_EQ(m.notes[1].frame, kMagenta);
  EXPECT_EQ(m.notes[1].frame_width, 2);
  // Day 101 lies 0.5 past the edge, which would come to -500 pixels; the clip width stops at zero
  // instead.
  EXPECT_EQ(m.notes[1].clip_pixels, 0);  // beyond the edge
}

TEST(SceneMarks, DepthLabelsOnlyWhileTheDepthIsEdited) {
  FakeRecords f;
  for (float z : {-100.0f, 0.0f, 100.0f}) f.records.push_back([&] {
      catalog::DbRecord r;
      r.m_Kind = catalog::kKindPicture;
      r.m_Z = z;
      return r;
    }());
  EXPECT_TRUE(Marks(f, {}).depth_labels.empty());
  SceneMarksView v;
  v.depth_labels = true;
  const SceneMarks m = Marks(f, {}, v);
  ASSERT_EQ(m.depth_labels.size(), 3u);
  // Depths of -100, 0 and 100 read as 0, 50 and 100, padded with spaces to three characters.
  EXPECT_EQ(m.depth_labels[0].text, "  0");
  EXPECT_EQ(m.depth_labels[1].text, " 50");
  EXPECT_EQ(m.depth_labels[2].text, "100");
}

}  // namespace
}  // namespace layouts
