/*
 * Checks which catalogue records are drawn on the time axis, and at what texture level. Item
 * builds a record from a day position, and Camera supplies a known rectangle to hold it against.
 * The first tests ask about single records, then the level is checked both through a record's size
 * on screen and directly from pixels. The last test runs the whole path, from candidate indices
 * through a reader callback to the list of visible indices.
 */
#include "view/visible_items.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

constexpr double kT = 1.0 / 6.0;

// The camera at day 12000 (x 11999..12001), 500 x 600 pixels: y -1.2..1.2.
CViewCamera Camera() { return PanedCamera(12000.0, 0.0, 1.0); }

// A record placed at day x (whole days in the time, the rest in the offset).
catalog::DbRecord Item(std::uint8_t kind, double x, double y, double scale = 1.0,
                       std::uint16_t width = 0) {
  catalog::DbRecord r;
  r.m_Kind = kind;
  // Rounds towards zero on both sides of 1970, so the offset has the sign of x: -365.25 becomes
  // day -365 and offset -0.25.
  const double days = x < 0 ? -std::floor(-x) : std::floor(x);
  // Seconds in 32 bits reach to about day 24855, so x must stay below that.
  r.m_Time = static_cast<std::int32_t>(days * 86400);
  // Only the fraction goes into the float. A whole day number near 12000 would leave it steps of
  // about a thousandth of a day, too coarse for the 1e-6 margins in the cases below.
  r.m_OffsetX = static_cast<float>(x - days);
  r.m_OffsetY = static_cast<float>(y);
  r.m_Scale = static_cast<float>(scale);
  r.m_Width = width;
  return r;
}

TEST(VisibleItems, ItemsOverlappingTheRectangleShow) {
  using catalog::kKindNote;
  using catalog::kKindOtherFile;
  using catalog::kKindPicture;
  struct Case {
    std::string name;
    catalog::DbRecord record;
    bool visible;
  };
  // Records are placed by their centre, so an edge lies half a width away. A picture centred at
  // 12001 + h has its left edge exactly on the right border.
  const double h = kT / 2;
  // Pictures are tested in x and y, but a note only in x, which is why one at y 40 still shows. A
  // 120-pixel note reaches 0.24 days to each side: centred at 12001.2 it starts at 12000.96,
  // inside the view, and at 12001.3 it starts at 12001.06, outside.
  const std::vector<Case> cases = {
      {"picture in the middle", Item(kKindPicture, 12000.0, 0.0), true},
      {"other file in the middle", Item(kKindOtherFile, 12000.0, 0.0), true},
      {"left edge just inside the right border", Item(kKindPicture, 12001.0 + h - 1e-6, 0.0), true},
      {"right edge just inside the left border", Item(kKindPicture, 11999.0 - h + 1e-6, 0.0), true},
      {"just right of the view", Item(kKindPicture, 12001.0 + h + 0.01, 0.0), false},
      {"just left of the view", Item(kKindPicture, 11999.0 - h - 0.01, 0.0), false},
      {"above the view", Item(kKindPicture, 12000.0, 1.2 + h + 0.01), false},
      {"below the view", Item(kKindPicture, 12000.0, -1.2 - h - 0.01), false},
      {"bottom edge on the top border", Item(kKindPicture, 12000.0, 1.2 + h - 1e-6), true},
      // Both edges outside the visible x range: the picture covers the view.
      {"picture wider than the view", Item(kKindPicture, 12000.0, 0.0, 30.0), true},
      {"picture taller than the view", Item(kKindPicture, 12000.5, 0.0, 30.0), true},
      // Notes are 120 pixels x scale wide: 0.48 days here.
      {"note far above, within x", Item(kKindNote, 12000.5, 40.0, 1.0, 120), true},
      {"note whose edge reaches in", Item(kKindNote, 12001.2, 0.0, 1.0, 120), true},
      {"note right of the view", Item(kKindNote, 12001.3, 0.0, 1.0, 120), false},
      {"empty record (refused read)", catalog::DbRecord(), false},
      {"unknown kind", Item(7, 12000.0, 0.0), false},
  };
  const CViewCamera cam = Camera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsVisibleOnTimeAxis(c.record, cam, kT), c.visible);
  }
}

TEST(VisibleItems, RecordsBefore1970ShowWhenTheViewReachesThem) {
  CViewCamera cam = Camera();
  cam.m_CenterX = 100.0;
  // The view spans 2 / zoom = 1000 days in all, from day -400 to day 600, so -365.25 lies inside
  // and -1200 outside.
  cam.m_Zoom = 0.002;  // 1000 days each way
  cam.Recalc();
  EXPECT_TRUE(IsVisibleOnTimeAxis(Item(catalog::kKindPicture, -365.25, 0.0, 1.0), cam, kT));
  EXPECT_FALSE(IsVisibleOnTimeAxis(Item(catalog::kKindPicture, -1200.0, 0.0, 1.0), cam, kT));
  // The candidate window is one day wider than the view on each side.
  const TimeWindow window = CandidateWindow(cam);
  EXPECT_DOUBLE_EQ(window.from, cam.m_Left - 1.0);
  EXPECT_DOUBLE_EQ(window.to, cam.m_Right + 1.0);
}

TEST(VisibleItems, TextureLevelFollowsTheSizeOfSelectedPictures) {
  struct Case {
    std::string name;
    std::uint8_t kind;
    bool selected;
    bool detail;
    double pixels;  // the item's width on screen
    int level;
  };
  // Only a selected picture with detail textures on rises above level 6; if any of the three
  // conditions fails, even 2000 pixels stay at 6. Level 10 is the ceiling however large the item
  // gets.
  const std::vector<Case> cases = {
      {"selected picture 800 pixels wide", catalog::kKindPicture, true, true, 800, 9},
      {"below 192", catalog::kKindPicture, true, true, 191.9, 6},
      {"past 192", catalog::kKindPicture, true, true, 192.1, 7},
      {"past 384", catalog::kKindPicture, true, true, 384.1, 8},
      {"past 768", catalog::kKindPicture, true, true, 768.1, 9},
      {"past 1536", catalog::kKindPicture, true, true, 1536.1, 10},
      {"far larger", catalog::kKindPicture, true, true, 20000, 10},
      {"detail textures off", catalog::kKindPicture, true, false, 2000, 6},
      {"not selected", catalog::kKindPicture, false, true, 2000, 6},
      {"selected other file", catalog::kKindOtherFile, true, true, 2000, 6},
      {"selected note", catalog::kKindNote, true, true, 2000, 6},
  };
  const CViewCamera cam = Camera();  // 250 pixels a day
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Works back from the wanted width to the scale: 800 pixels over 41.7 a picture gives 19.2.
    // The scale is then stored as a float, so the cases stay 0.1 pixel clear of the thresholds,
    // and the next test covers the exact values.
    const double scale = c.pixels / cam.WorldToPixels(kT);
    const catalog::DbRecord r = Item(c.kind, 12000.0, 0.0, scale);
    EXPECT_EQ(TextureLevelFor(r, c.selected, c.detail, cam, kT), c.level);
  }
}

TEST(VisibleItems, LevelThresholdsIncludeTheirSize) {
  // Each threshold is twice the one before, and the size itself already belongs to the higher
  // level: 191.999 gives 6, 192 gives 7.
  const double pixels[] = {0, 191.999, 192, 383.999, 384, 767.999, 768, 1535.999, 1536, 1e9};
  const int levels[] = {6, 6, 7, 7, 8, 8, 9, 9, 10, 10};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(pixels[i]);
    EXPECT_EQ(TextureLevelForPixels(pixels[i]), levels[i]);
  }
}

TEST(VisibleItems, CollectKeepsCandidateOrder) {
  const std::vector<catalog::DbRecord> records = {
      Item(catalog::kKindPicture, 11998.0, 0.0),  // left of the view
      Item(catalog::kKindPicture, 12000.5, 0.0),
      Item(catalog::kKindNote, 11999.2, 9.0, 1.0, 100),
      Item(catalog::kKindPicture, 12000.0, 0.0),  // refused by the reader
      Item(catalog::kKindPicture, 11999.5, 0.3),
  };
  const RecordReader read = [&](int index, catalog::DbRecord& out) {
    // Record 3 lies in the middle of the view, so only this refusal can keep it out of the result.
    if (index == 3) return false;
    out = records[static_cast<std::size_t>(index)];
    return true;
  };
  // Starts with a stale entry to show that the call replaces the contents instead of appending.
  std::vector<int> out = {42};
  // Index 4 comes first because the candidates name it first; the result is not sorted. Index 0
  // drops out by position, and the note at index 2 stays despite its y of 9.
  CollectVisibleItems({4, 0, 1, 2, 3}, read, Camera(), kT, out);
  EXPECT_EQ(out, (std::vector<int>{4, 1, 2}));
  // Without candidates the earlier result must still be cleared.
  CollectVisibleItems({}, read, Camera(), kT, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace view
