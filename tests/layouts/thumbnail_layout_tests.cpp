// The free-placement thumbnails as a draw list: place, size and aspect, the
// perspective weights of a tilt, tints, frames and marks by state, and which
// records make a shape.
#include "layouts/thumbnail_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace layouts {
namespace {

// Turns catalogue records into thumbnail shapes and checks the numbers they carry for drawing.
// Picture builds the common record, and a test then changes the fields it is about; the offsets,
// scale and rotation are exact in binary, so results can be compared without a loose tolerance.
// LayoutThumbnail is told the state by its caller, while LayoutThumbnails takes a list of indices,
// reads the records through a callback and works out the state from the selection and the lock
// flag.
catalog::DbRecord Picture(int width, int height) {
  catalog::DbRecord r;
  r.m_Kind = catalog::kKindPicture;
  r.m_Time = 86400 * 10;
  r.m_OffsetX = 0.5f;
  r.m_OffsetY = -0.25f;
  r.m_Z = 3.0f;
  r.m_Scale = 2.0f;
  r.m_Rotation = 15.0f;
  r.m_Width = static_cast<std::uint16_t>(width);
  r.m_Height = static_cast<std::uint16_t>(height);
  r.m_FileExists = 1;
  return r;
}

TEST(ThumbnailLayout, PlaceSizeAndAspect) {
  const ThumbnailScene scene{0.1};
  // The width is size times scale, 0.1 * 2 = 0.2, and the height follows the picture: 0.2 * 200 /
  // 400 = 0.1 for landscape, 0.2 * 400 / 200 = 0.4 for portrait. If either side is 0, or the file
  // is not a picture, the shape is square.
  const struct {
    const char* name;
    std::uint8_t kind;
    int width, height;
    double scale_y;
  } kCases[] = {
      {"landscape picture", catalog::kKindPicture, 400, 200, 0.1},
      {"portrait picture", catalog::kKindPicture, 200, 400, 0.4},
      {"picture of unknown height", catalog::kKindPicture, 400, 0, 0.2},
      {"picture of unknown width", catalog::kKindPicture, 0, 400, 0.2},
      {"other file: square", catalog::kKindOtherFile, 400, 200, 0.2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    catalog::DbRecord r = Picture(c.width, c.height);
    r.m_Kind = c.kind;
    ThumbnailShape s;
    ASSERT_TRUE(LayoutThumbnail(r, 7, ThumbnailState::kPlain, scene, s));
    EXPECT_EQ(s.index, 7);
    // The time is day 10, and the offset of 0.5 is added in days.
    EXPECT_DOUBLE_EQ(s.x, 10.5);
    EXPECT_DOUBLE_EQ(s.y, -0.25);
    EXPECT_DOUBLE_EQ(s.z, 3.0);
    EXPECT_DOUBLE_EQ(s.rotation, 15.0);
    EXPECT_DOUBLE_EQ(s.scale_x, 0.2);
    EXPECT_DOUBLE_EQ(s.scale_y, c.scale_y);
  }
}

TEST(ThumbnailLayout, TiltWeightsTurnOneSideAway) {
  const struct {
    int tilt;
    // Reversing the tilt swaps the two weights, and no tilt leaves both at 1.
    double left, right;
  } kCases[] = {{0, 1.0, 1.0}, {60, 1 / 1.09, 1 / 0.91}, {-60, 1 / 0.91, 1 / 1.09}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tilt);
    catalog::DbRecord r = Picture(100, 100);
    r.m_Tilt = static_cast<std::int16_t>(c.tilt);
    ThumbnailShape s;
    ASSERT_TRUE(LayoutThumbnail(r, 0, ThumbnailState::kPlain, {1.0}, s));
    EXPECT_DOUBLE_EQ(s.tilt, c.tilt);
    EXPECT_DOUBLE_EQ(s.w_left, c.left);
    EXPECT_DOUBLE_EQ(s.w_right, c.right);
  }
}

TEST(ThumbnailLayout, TintFrameAndMarksFollowTheState) {
  const Rgba white{1, 1, 1, 1}, dimmed{0.5, 0.5, 0.5, 1}, teal{0, 0.5, 0.5, 0.5};
  const Rgba black{0, 0, 0, 1}, red{1, 0, 0, 1}, magenta{1, 0, 1, 1};
  // A missing file outranks the drag: its tint stays teal where an unselected record with its file
  // present is dimmed. In these cases the frame follows the state alone, and a ghost appears only
  // for a selected record during a drag.
  const struct {
    const char* name;
    ThumbnailState state;
    bool file_drag, file_exists;
    Rgba tint;
    bool ghost;
    Rgba frame;
    double frame_width;
  } kCases[] = {
      {"plain", ThumbnailState::kPlain, false, true, white, false, black, 0.7},
      {"selected", ThumbnailState::kSelected, false, true, white, false, red, 2.0},
      {"selected and locked", ThumbnailState::kSelectedLocked, false, true, white, false, magenta,
       2.0},
      {"unselected during a file drag", ThumbnailState::kPlain, true, true, dimmed, false, black,
       0.7},
      {"selected during a file drag", ThumbnailState::kSelected, true, true, white, true, red, 2.0},
      {"file missing", ThumbnailState::kPlain, false, false, teal, false, black, 0.7},
      {"file missing during a drag", ThumbnailState::kPlain, true, false, teal, false, black, 0.7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    catalog::DbRecord r = Picture(100, 100);
    r.m_FileExists = c.file_exists ? 1 : 0;
    ThumbnailScene scene{1.0};
    scene.file_drag = c.file_drag;
    ThumbnailShape s;
    ASSERT_TRUE(LayoutThumbnail(r, 0, c.state, scene, s));
    EXPECT_EQ(s.tint, c.tint);
    EXPECT_EQ(s.ghost, c.ghost);
    EXPECT_EQ(s.missing_file, !c.file_exists);
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_DOUBLE_EQ(s.frame_width, c.frame_width);
  }
}

TEST(ThumbnailLayout, ShapesOfTheVisibleRecordsInOrder) {
  std::map<int, catalog::DbRecord> records;
  records[1] = Picture(100, 100);
  records[2] = Picture(100, 100);
  records[2].m_Kind = catalog::kKindNote;  // drawn by the notes' own pass
  records[4] = Picture(100, 100);
  records[4].m_Flags = catalog::kFlagLocked;
  records[5] = Picture(100, 100);
  records[6] = Picture(100, 100);
  records[6].m_Kind = 0;  // a kind never drawn
  const auto read = [&](int i, catalog::DbRecord& out) {
    auto it = records.find(i);
    if (it == records.end()) return false;  // refused: left out
    out = it->second;
    return true;
  };
  const auto selected = [](int i) { return i == 4 || i == 5; };
  const std::vector<ThumbnailShape> shapes =
      LayoutThumbnails({5, 1, 2, 3, 4, 6}, read, selected, {1.0});
  // Six indices go in and three shapes come out: 2 is a note, 3 cannot be read and 6 has a kind of
  // 0. The rest keep the order of the list passed in, 5, 1, 4, rather than being sorted.
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].index, 5);
  EXPECT_EQ(shapes[0].state, ThumbnailState::kSelected);
  EXPECT_EQ(shapes[1].index, 1);
  EXPECT_EQ(shapes[1].state, ThumbnailState::kPlain);
  EXPECT_EQ(shapes[2].index, 4);
  EXPECT_EQ(shapes[2].state, ThumbnailState::kSelectedLocked);
}

}  // namespace
}  // namespace layouts
