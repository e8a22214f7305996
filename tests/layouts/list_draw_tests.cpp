// What the list views draw from their layout: a caption per group in the
// order drawn, the thumbnails as the squares the picking names with their
// frames, and the labels, detail lines and shadows placed where their
// cells are.
#include "layouts/list_draw.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/list_rows.h"
#include "layouts/list_source_fake.h"

namespace layouts {
namespace {

// One world unit per pixel; the view's top edge at y 0.
ListViewport Viewport(double width, double height) {
  // The numbers are left, right, top, bottom and pixel size. World y grows upwards, so the bottom
  // edge is negative.
  return ListViewport{0, width, 0, -height, 1.0};
}

// Builds the group run index and lays the list out against it. `run` is static, so the address put
// in the input stays valid after the return, but the next call overwrites its contents.
ListLayout Lay(const FakeListSource& source, int mode, int start, const ListViewport& view,
               bool detail = false) {
  static std::vector<int> run;
  run = BuildGroupRunIndex(source, mode, nullptr);
  ListLayoutInput in;
  in.mode = mode;
  in.view = view;
  in.thumb = 100;
  in.start = start;
  in.detail_report = detail;
  in.run_index = &run;
  return LayOutList(source, in);
}

std::vector<std::string> CaptionTexts(const ListDecor& decor) {
  std::vector<std::string> out;
  for (const DrawCaptionText& c : decor.captions) out.push_back(c.text);
  return out;
}

TEST(ListDraw, OneCaptionPerGroupInTheOrderDrawnTheStickyNameLast) {
  // Groups of three in rows of two: each group ends on a part-filled row.
  const FakeListSource source = FakeListSource::Groups(30, 3);
  // With thumbnails of 100, a width of 230 gives two columns.
  const ListViewport view = Viewport(230, 900);
  struct Case {
    const char* name;
    int start;
    std::vector<std::string> captions;
  };
  // Record 4 belongs to group 4 / 3 = 1, so in the second case g1 is the sticky name and comes
  // last, while the groups below it keep their order.
  const std::vector<Case> cases = {
      {"from the start", 0, {"g1", "g2", "g3", "g0"}},
      {"from the middle of a group", 4, {"g2", "g3", "g4", "g1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListLayout layout = Lay(source, 4, c.start, view);
    const ListDecor decor = ListDecorations(layout, view);
    EXPECT_EQ(CaptionTexts(decor), c.captions);
    // Each caption stands above the first cell of its group, below the view's top.
    for (std::size_t k = 0; k + 1 < decor.captions.size(); ++k) {
      // The last caption is the sticky name, which need not stand over its group's first cell, so
      // the loop stops before it. Writing `k + 1 < size` also keeps an empty list from wrapping
      // round, as `size - 1` would.
      const DrawCaptionText& caption = decor.captions[k];
      // The group number times the group size gives its first record: "g2" gives 2 * 3 = 6.
      const int first = std::stoi(caption.text.substr(1)) * 3;
      const ListCell* cell = layout.FindCell(first);
      ASSERT_NE(cell, nullptr);
      EXPECT_GT(caption.y, cell->y);
      EXPECT_LT(caption.y, view.top);
      EXPECT_DOUBLE_EQ(caption.x, cell->x);
    }
  }
}

// Checks frame, tint and fitted size for one group of five. The layout starts at record 0, so a
// record's number is also its place in the shapes, which the index check in the loop confirms.
TEST(ListDraw, ShapesAreTheFittedPicturesWithTheirFrames) {
  FakeListSource source = FakeListSource::Groups(5, 5);
  source.At(1).m_FileExists = 0;
  source.At(3).m_Flags = 1;  // locked
  source.At(4).m_Width = 150;  // portrait, 1:2
  source.selection = {2, 3};
  const ListLayout layout = Lay(source, 4, 0, Viewport(900, 900));
  const std::vector<ThumbnailShape> shapes = ListThumbnailShapes(layout);
  ASSERT_EQ(shapes.size(), layout.cells.size());
  struct Case {
    const char* name;
    int record;
    Rgba frame;
    double width;
    bool missing;
  };
  // Selection turns the frame red and doubles its width; a lock on a selected record adds blue. A
  // missing file leaves the frame as it is and halves the picture's alpha instead.
  const std::vector<Case> cases = {
      {"plain", 0, {0, 0, 0, 1}, 1, false},
      {"missing file", 1, {0, 0, 0, 1}, 1, true},
      {"selected", 2, {1, 0, 0, 1}, 2, false},
      {"selected and locked", 3, {1, 0, 1, 1}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThumbnailShape& s = shapes[static_cast<std::size_t>(c.record)];
    EXPECT_EQ(s.index, c.record);
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_DOUBLE_EQ(s.frame_width, c.width);
    EXPECT_EQ(s.missing_file, c.missing);
    EXPECT_EQ(s.tint.a, c.missing ? 0.5 : 1.0);
  }
  // Every square's centre picks its own record.
  for (const ThumbnailShape& s : shapes) EXPECT_EQ(layout.Pick(s.x, s.y), s.index);
  const ThumbnailShape& portrait = shapes[4];
  // The longer side fills the thumbnail's 100 units and the other follows the ratio: 100 * 150 /
  // 300 = 50. The scales are therefore full sizes, not half sizes.
  EXPECT_DOUBLE_EQ(portrait.scale_x, 50);
  EXPECT_DOUBLE_EQ(portrait.scale_y, 100);
}

// Mode 3 is the favourites view. Neither record is selected, because a selection frame would take
// the place of the light blue one.
TEST(ListDraw, NeverOpenedFavouritesAreFramedLightBlue) {
  FakeListSource source = FakeListSource::Groups(2, 2);
  source.At(1).m_OpenCount = 3;
  const std::vector<ThumbnailShape> shapes = ListThumbnailShapes(Lay(source, 3, 0, Viewport(900, 900)));
  ASSERT_EQ(shapes.size(), 2u);
  // The parentheses round the colour are needed: the preprocessor would otherwise split the braced
  // list at its commas into extra macro arguments.
  EXPECT_EQ(shapes[0].frame, (Rgba{0, 0.5, 1, 1}));
  EXPECT_EQ(shapes[1].frame, (Rgba{0, 0, 0, 1}));
}

// Texts start inside their cell or row; shadows hug the picture.
TEST(ListDraw, LabelsDetailLinesAndShadowsStayInTheirCells) {
  const FakeListSource source = FakeListSource::Groups(6, 6);
  struct Case {
    const char* name;
    bool detail;
  };
  for (const Case& c : std::vector<Case>{{"labels", false}, {"detail report", true}}) {
    SCOPED_TRACE(c.name);
    const ListViewport view = Viewport(700, 900);
    const ListLayout layout = Lay(source, 4, 0, view, c.detail);
    const ListDecor decor = ListDecorations(layout, view);
    const ListMetrics& m = layout.metrics;
    // Without any texts the loop below would pass without checking a thing.
    ASSERT_FALSE(decor.texts.empty());
    for (const DrawText& t : decor.texts) {
      const ListCell* owner = nullptr;
      for (const ListCell& cell : layout.cells) {
        // A label must start within its own column, but detail lines run to the right of the
        // picture, so there the limit is the view's edge.
        const double right = c.detail ? view.right : cell.x + m.column_pitch;
        // The top edge counts as inside and the bottom edge does not, so a text on the border
        // between two rows belongs to the lower one.
        if (t.x >= cell.x && t.x < right && t.y <= cell.y && t.y > cell.y - m.row_pitch)
          owner = &cell;
      }
      ASSERT_NE(owner, nullptr) << t.text;
      if (c.detail) {
        EXPECT_GT(t.x, owner->picture.x + owner->picture.w);
      }
    }
    for (const ShadedQuad& q : decor.back) {
      // Shadows are told from the other background quads by their depth of -10.
      if (q.z != -10) continue;
      bool near_a_picture = false;
      for (const ListCell& cell : layout.cells) {
        const Rect& p = cell.picture;
        // A shadow may reach past the right and bottom edges by a twentieth of the picture's
        // width, 5 units for a width of 100, but not past the left or top. All four corners must
        // fit the same picture.
        const double s = 0.05 * p.w;
        bool inside = true;
        for (int k = 0; k < 4; ++k)
          inside = inside && q.x[k] >= p.x && q.x[k] <= p.x + p.w + s && q.y[k] <= p.y &&
                   q.y[k] >= p.y - p.h - s;
        near_a_picture = near_a_picture || inside;
      }
      EXPECT_TRUE(near_a_picture);
    }
    // The detail report has one clock per cell; the plain labels have none.
    EXPECT_EQ(decor.clocks.size(), c.detail ? layout.cells.size() : 0u);
  }
}

}  // namespace
}  // namespace layouts
