// The keyword pane's draw list and its pick look-ups (see keyword_pane_layout.h).
#include "layouts/keyword_pane_layout.h"

namespace layouts {
namespace {

// Computes where each keyword chip's parts, the title and the edge handle lie and how they are
// coloured, then answers picks from those same boxes. LayoutKeywordPane builds the layout afresh
// from the palette items, and the look-ups only read it. Hits are gathered in drawing order, which
// lets a single pick take the last one while a rubber band keeps them all. The layout has to be
// rebuilt when items, scroll or selection change.
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kBlack{0.0, 0.0, 0.0};
constexpr Rgb kBlue{0.0, 0.0, 1.0};
constexpr Rgb kGrey7{0.7, 0.7, 0.7};
constexpr Rgb kGrey8{0.8, 0.8, 0.8};
constexpr Rgb kHandleIdle{0.95, 0.95, 1.0};
constexpr Rgb kHandleDragged{0.7, 0.7, 0.8};
constexpr double kCellWidth = 6.0;   // the bitmap font's cell
constexpr double kNameExtra = 24.0;
constexpr double kTitleAboveBottom = 16.0;
constexpr double kTextInset = 1.0;

// x0 and x1 are offsets from the chip's left edge x, not pane coordinates.
PaneBox Box(double x, double y, double x0, double x1) {
  return {x + x0, y, x + x1, y + kChipHeight};
}

KeywordChipShape Chip(const catalog::KeywordPaletteItem& item, int index, double left,
                      bool pictures_selected) {
  KeywordChipShape c;
  const double x = left + item.m_X;
  const double y = item.m_Y;
  // size() counts bytes, so a character of several bytes widens the chip by a cell for each. A
  // name of 5 bytes gives w = 54: "+" spans 0 to 16, the bar 16 to 54, "-" 54 to 70.
  const double w = kCellWidth * static_cast<double>(item.m_Name.size()) + kNameExtra;
  c.index = index;
  c.text = item.m_Name;
  c.checked = item.m_Selected != 0;
  c.marked = item.m_Marked != 0;
  c.text_x = x + kChipBoxWidth;
  c.text_y = y + kTextInset;
  c.plus = {ChipPickName(index, kPickPlus), Box(x, y, 0.0, kChipBoxWidth)};
  c.minus = {ChipPickName(index, kPickMinus), Box(x, y, w, w + kChipBoxWidth)};
  c.bar = {ChipPickName(index, kPickBar), Box(x, y, kChipBoxWidth, w)};
  c.outline = Box(x, y, 0.0, w + kChipBoxWidth);
  // Checking halves red and green but keeps blue, so (0.8, 0.6, 0.4) becomes (0.4, 0.3, 0.4).
  c.bar_bottom = c.checked ? Rgb{item.m_R * 0.5, item.m_G * 0.5, item.m_B}
                           : Rgb{item.m_R, item.m_G, item.m_B};
  c.bar_top = c.checked ? kBlue : kWhite;
  c.plus_ink = pictures_selected ? kBlack : kGrey8;
  // The grey ink changes only the look: the part keeps its box and pick name and is still reported
  // as hit.
  c.minus_ink = pictures_selected && c.marked ? kBlack : kGrey8;
  c.text_ink = c.checked ? kWhite : kBlack;
  c.bar_outline = c.marked ? kBlue : kGrey7;
  return c;
}

// The comparisons are strict, so boxes that merely share an edge do not touch.
bool Touches(const PaneBox& a, const PaneBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

PaneBox Around(double x, double y, double w, double h) {
  return {x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
}

}  // namespace

KeywordPaneLayout LayoutKeywordPane(const std::vector<catalog::KeywordPaletteItem>& items,
                                    const KeywordPaneInput& in) {
  KeywordPaneLayout out;
  const double left = in.pane_left + kChipOffsetX;
  out.chips.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    out.chips.push_back(Chip(items[i], static_cast<int>(i), left, in.pictures_selected));
  out.title_x = left;
  // The scroll is added to the title and the handle so that they stay in view while the chips
  // move. With view_h 300 and scroll_y 50 the title is at 334 and the handle runs from 50 to 350.
  out.title_y = in.view_h - kTitleAboveBottom + in.scroll_y;
  const double handle_x = in.pane_left + 1 + in.scroll_x;
  out.handle = {handle_x, in.scroll_y, handle_x + kHandleWidth, in.scroll_y + in.view_h};
  out.handle_fill = in.resizing ? kHandleDragged : kHandleIdle;
  return out;
}

std::vector<int> KeywordPaneHits(const KeywordPaneLayout& layout, const PaneBox& box) {
  std::vector<int> hits;
  // The order is that of drawing, not of the pick names: the bar comes after "-" although its
  // number is lower.
  for (const KeywordChipShape& c : layout.chips)
    for (const ChipPart* part : {&c.plus, &c.minus, &c.bar})
      if (Touches(part->box, box)) hits.push_back(part->pick_name);
  if (Touches(layout.handle, box)) hits.push_back(kPickHandle);
  return hits;
}

int PickKeywordPane(const KeywordPaneLayout& layout, double x, double y, double w, double h) {
  const std::vector<int> hits = KeywordPaneHits(layout, Around(x, y, w, h));
  // A 1 x 1 box centred on the border between "+" and the bar touches both, and the bar, being
  // later, is returned. The handle's -2 stays distinct from -1 for nothing.
  return hits.empty() ? -1 : hits.back();
}

std::vector<int> KeywordPaneBand(const KeywordPaneLayout& layout, double x, double y, double w,
                                 double h) {
  // Written as a negation so that a NaN side is turned away as well.
  if (!(w > 1.0 && h > 1.0)) return {};
  return KeywordPaneHits(layout, Around(x, y, w, h));
}

}  // namespace layouts
