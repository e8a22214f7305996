// The keyword pane's draw list: chip geometry at several pane places, the
// colours of each chip state, and picking through the same list.
#include "layouts/keyword_pane_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using catalog::KeywordPaletteItem;
using layouts::KeywordPaneInput;
using layouts::KeywordPaneLayout;
using layouts::PaneBox;

// Lays out small sets of chips and compares the resulting boxes, colours and pick names with
// values worked out by hand. Items and a pane input go into the layout call, and picking and band
// selection then read the layout it returned, with no GL context needed. A part's pick name is
// three times the chip index plus 0 for "+", 1 for the bar and 2 for "-", so chip 1's bar is 4.
KeywordPaletteItem Item(const std::string& name, double x, double y) {
  KeywordPaletteItem i;
  i.m_Name = name;
  i.m_X = x;
  i.m_Y = y;
  return i;
}

void ExpectBox(const PaneBox& b, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(b.x0, x0);
  EXPECT_DOUBLE_EQ(b.y0, y0);
  EXPECT_DOUBLE_EQ(b.x1, x1);
  EXPECT_DOUBLE_EQ(b.y1, y1);
}

double MidX(const PaneBox& b) { return (b.x0 + b.x1) / 2; }
double MidY(const PaneBox& b) { return (b.y0 + b.y1) / 2; }

TEST(KeywordPaneLayout, ChipsSitAtTheirPlaceInPanesOfEveryWidth) {
  // A pane `width` wide at the right of a client `client_w` wide.
  struct Case {
    // The pane's left edge is client_w - width: 600, 1856 and 0 for the three cases.
    int client_w, width, view_h;
    double scroll_x, scroll_y;
  };
  const Case cases[] = {{800, 200, 600, 0, 0}, {1920, 64, 1000, 0, 30}, {300, 300, 100, 5, -12}};
  // The chips occupy separate rows, y 20 to 34, 40 to 54 and 4 to 18, so no chip hides another's
  // centre in the pick loop below. In the 64-pixel pane the chip at 100 starts past the client's
  // right edge and must still be laid out.
  const std::vector<KeywordPaletteItem> items = {Item("abcde", 10, 20), Item("", 0, 40),
                                                 Item("\xe5\xb1\xb1", 100, 4)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const int left = c.client_w - c.width;
    KeywordPaneInput in;
    in.pane_left = left;
    in.view_h = c.view_h;
    in.scroll_x = c.scroll_x;
    in.scroll_y = c.scroll_y;
    const KeywordPaneLayout l = layouts::LayoutKeywordPane(items, in);
    ASSERT_EQ(l.chips.size(), 3u);

    const double x = left + 8 + 10;  // 1 + 7 in from the pane's edge
    ExpectBox(l.chips[0].plus.box, x, 20, x + 16, 34);
    // The bar is 6 pixels per byte plus 8 wide, here 38; the 24 also counts the 16 of the "+" box
    // before it.
    ExpectBox(l.chips[0].bar.box, x + 16, 20, x + 54, 34);  // 6 x 5 bytes + 24
    ExpectBox(l.chips[0].minus.box, x + 54, 20, x + 70, 34);
    ExpectBox(l.chips[0].outline, x, 20, x + 70, 34);
    EXPECT_EQ(l.chips[0].text, "abcde");
    EXPECT_DOUBLE_EQ(l.chips[0].text_x, x + 16);
    ExpectBox(l.chips[1].minus.box, left + 8 + 24, 40, left + 8 + 40, 54);  // an empty name
    // One character of three UTF-8 bytes: the width counts bytes, so the bar is 3 x 6 + 8 = 26
    // wide.
    ExpectBox(l.chips[2].bar.box, left + 8 + 116, 4, left + 8 + 142, 18);  // 3 bytes
    // The handle and the title move with the scroll offsets, while the chips' expected boxes above
    // leave them out.
    ExpectBox(l.handle, left + 1 + c.scroll_x, c.scroll_y, left + 5 + c.scroll_x,
              c.scroll_y + c.view_h);
    EXPECT_DOUBLE_EQ(l.title_y, c.view_h - 16 + c.scroll_y);

    // Each part's centre picks that part, and the handle's centre the handle.
    for (const layouts::KeywordChipShape& chip : l.chips)
      for (const layouts::ChipPart* part : {&chip.plus, &chip.bar, &chip.minus})
        EXPECT_EQ(layouts::PickKeywordPane(l, MidX(part->box), MidY(part->box)), part->pick_name)
            << chip.index;
    EXPECT_EQ(layouts::PickKeywordPane(l, MidX(l.handle), MidY(l.handle)), layouts::kPickHandle);
    EXPECT_EQ(layouts::PickKeywordPane(l, x + 30, 60), -1);
  }
}

TEST(KeywordPaneLayout, ColoursFollowTheChipState) {
  KeywordPaletteItem item = Item("k", 0, 0);
  item.m_R = 0.8;
  item.m_G = 0.6;
  item.m_B = 0.4;
  struct Case {
    bool checked, marked, pictures_selected;
    layouts::Rgb bottom, top, plus, minus, text, bar_outline;
  };
  const layouts::Rgb white{1, 1, 1}, black{0, 0, 0}, blue{0, 0, 1}, g7{0.7, 0.7, 0.7},
      g8{0.8, 0.8, 0.8};
  // A checked chip's red and green are halved, 0.8 to 0.4 and 0.6 to 0.3. The "+" turns black
  // whenever pictures are selected, the "-" only if the chip is marked as well.
  const Case cases[] = {
      {false, false, false, {0.8, 0.6, 0.4}, white, g8, g8, black, g7},
      {true, false, true, {0.4, 0.3, 0.4}, blue, black, g8, white, g7},
      {false, true, false, {0.8, 0.6, 0.4}, white, g8, g8, black, blue},
      {false, true, true, {0.8, 0.6, 0.4}, white, black, black, black, blue},
  };
  // Compares exactly, without a tolerance, so a change in the layout's colour arithmetic can fail
  // here by a rounding bit.
  auto same = [](const layouts::Rgb& a, const layouts::Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checked << c.marked << c.pictures_selected);
    item.m_Selected = c.checked;
    item.m_Marked = c.marked;
    KeywordPaneInput in;
    in.pictures_selected = c.pictures_selected;
    const layouts::KeywordChipShape chip = layouts::LayoutKeywordPane({item}, in).chips[0];
    EXPECT_TRUE(same(chip.bar_bottom, c.bottom));
    EXPECT_TRUE(same(chip.bar_top, c.top));
    EXPECT_TRUE(same(chip.plus_ink, c.plus));
    EXPECT_TRUE(same(chip.minus_ink, c.minus));
    EXPECT_TRUE(same(chip.text_ink, c.text));
    EXPECT_TRUE(same(chip.bar_outline, c.bar_outline));
  }
  // With no items the handle is still laid out, and its fill depends on resizing.
  KeywordPaneInput in;
  EXPECT_TRUE(same(layouts::LayoutKeywordPane({}, in).handle_fill, {0.95, 0.95, 1.0}));
  in.resizing = true;
  EXPECT_TRUE(same(layouts::LayoutKeywordPane({}, in).handle_fill, {0.7, 0.7, 0.8}));
}

TEST(KeywordPaneLayout, PicksTheLastDrawnAndBandsEverythingTouched) {
  KeywordPaneInput in;
  in.pane_left = 100;
  in.view_h = 400;
  // Chip 1 lies over chip 0's bar; the handle over chip 2's "+" box.
  const KeywordPaneLayout l = layouts::LayoutKeywordPane(
      {Item("abcde", 10, 20), Item("xy", 30, 25), Item("z", -12, 100)}, in);
  // Chips start from x 108, so this point, 148, is in chip 0's bar (134 to 172) and chip 1's "+"
  // (138 to 154); the later chip wins.
  EXPECT_EQ(layouts::PickKeywordPane(l, 108 + 40, 30), 3 * 1 + 0);  // chip 1's "+"
  EXPECT_EQ(layouts::PickKeywordPane(l, 108 + 30, 22), 3 * 0 + 1);  // above chip 1
  EXPECT_EQ(layouts::PickKeywordPane(l, 102, 105), layouts::kPickHandle);
  // Chip 2's "+" spans 96 to 112, and x 99 is left of both the handle and the pane's edge at 100:
  // picking doesn't clip to the pane.
  EXPECT_EQ(layouts::PickKeywordPane(l, 99, 105), 3 * 2 + 0);

  // A band only one pixel wide or high gathers nothing, even over two chips.
  EXPECT_TRUE(layouts::KeywordPaneBand(l, 108 + 40, 30, 1, 10).empty());
  EXPECT_TRUE(layouts::KeywordPaneBand(l, 108 + 40, 30, 10, 1).empty());
  // The band is centred on its point: 146 to 150 across and 28 to 32 down, touching both
  // overlapping parts, not just the top one.
  EXPECT_EQ(layouts::KeywordPaneBand(l, 108 + 40, 30, 4, 4), (std::vector<int>{1, 3}));
  // A band over everything lists every part in drawing order, the handle last.
  EXPECT_EQ(layouts::KeywordPaneBand(l, 150, 200, 400, 400),
            (std::vector<int>{0, 2, 1, 3, 5, 4, 6, 8, 7, layouts::kPickHandle}));
}

}  // namespace
