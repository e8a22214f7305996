// The keyword pane as one draw list: every chip's three parts (the "+" box,
// the bar with the name, the "-" box) with their pick names, colours and
// text, the pane's title and its edge handle, in the pane's own pixels
// (client x, y downwards from the top, before the pane's scroll). The GL edge
// draws the list and picks from it, so a click lands on what is drawn.
// Pick names: 3i "+", 3i + 1 the bar, 3i + 2 "-" of chip i; the handle -2.
#pragma once

#include <string>
#include <vector>

#include "catalog/keyword_palette.h"

namespace layouts {

struct PaneBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x < x1, y0 <= y < y1
};

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Pick names of a chip's parts and of the handle.
inline constexpr int kPickPlus = 0;
inline constexpr int kPickBar = 1;
inline constexpr int kPickMinus = 2;
inline constexpr int kPickHandle = -2;
inline int ChipPickName(int chip, int part) { return 3 * chip + part; }

struct ChipPart {
  int pick_name = -1;
  PaneBox box;
};

struct KeywordChipShape {
  int index = 0;          // in the palette
  std::string text;       // the name, drawn at x 16 of the chip
  double text_x = 0, text_y = 0;
  bool checked = false;
  bool marked = false;
  // In drawing order: the "+" box, the "-" box, then the bar.
  ChipPart plus, minus, bar;
  Rgb bar_bottom, bar_top;  // the bar's vertical gradient
  Rgb plus_ink, minus_ink;  // the "+" and "-" signs
  Rgb text_ink;
  Rgb bar_outline;          // blue when marked
  PaneBox outline;          // the whole chip, grey
};

struct KeywordPaneLayout {
  std::vector<KeywordChipShape> chips;
  // The title, kept at the bottom of the pane while it scrolls.
  double title_x = 0, title_y = 0;
  PaneBox handle;  // drawn last, so it wins over a chip under it
  Rgb handle_fill;
};

struct KeywordPaneInput {
  int pane_left = 0;   // client x of the pane's left edge
  int view_h = 0;      // height of the pane
  double scroll_x = 0, scroll_y = 0;
  bool pictures_selected = false;
  bool resizing = false;  // the pane's edge is being dragged
};

// Chip sizes: the bar ends at 6 per name byte + 24, the boxes are 16 wide,
// every part 14 high.
inline constexpr double kChipBoxWidth = 16.0;
inline constexpr double kChipHeight = 14.0;
inline constexpr double kChipOffsetX = 8.0;  // from the pane's left edge
inline constexpr double kHandleWidth = 4.0;

KeywordPaneLayout LayoutKeywordPane(const std::vector<catalog::KeywordPaletteItem>& items,
                                    const KeywordPaneInput& in);

// Pick names of every part the box touches, in drawing order.
std::vector<int> KeywordPaneHits(const KeywordPaneLayout& layout, const PaneBox& box);
// The part drawn last under a pick box of w x h round (x, y); -1 for none.
int PickKeywordPane(const KeywordPaneLayout& layout, double x, double y, double w = 1.0,
                    double h = 1.0);
// Everything a rubber band of w x h round (x, y) touches; nothing unless
// both sides are longer than 1.
std::vector<int> KeywordPaneBand(const KeywordPaneLayout& layout, double x, double y, double w,
                                 double h);

}  // namespace layouts
