// The view's own scroll bars (see gl_scroll_bar.h).
#include "layouts/gl_scroll_bar.h"

#include <algorithm>

namespace layouts {

// Turns a bar's range and thumb into rectangles, finds the part under a point, and moves the thumb
// by dragging. Shapes builds the parts from the current thumb, and Pick works on that result.
// Press must come before Drag, which measures from the stored press and writes the new thumb
// position that the next Shapes call reads. The rectangle helpers give the vertical bar its top as
// y0 and its bottom as y1, the order Shapes counts on.
bool BarRect::Contains(double x, double y) const {
  return x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) &&
         y <= std::max(y0, y1);
}

int ScrollBarShapes::Pick(double x, double y, double pixel) const {
  // The outline is a line of one pixel round the thumb's box.
  const BarRect outline{std::min(thumb_box.x0, thumb_box.x1) - pixel / 2,
                        std::min(thumb_box.y0, thumb_box.y1) - pixel / 2,
                        std::max(thumb_box.x0, thumb_box.x1) + pixel / 2,
                        std::max(thumb_box.y0, thumb_box.y1) + pixel / 2};
  int hit = -1;
  for (const ScrollBarPart& part : parts) {
    // The thumb is tested with its outline, half a pixel larger on each side. With pixel 2 and a
    // thumb from 10 to 20, x = 9.5 lies in the track and in the outline 9 to 21; the thumb comes
    // last in the list and wins.
    const bool inside = part.thumb ? outline.Contains(x, y) : part.rect.Contains(x, y);
    if (inside) hit = part.pick_name;  // a later part wins
  }
  return hit;
}

ScrollBarShapes CGLScrollBar::Shapes(double x0, double x1, double y0, double y1, double pixel,
                                     bool highlighted) const {
  ScrollBarShapes out;
  out.highlighted = highlighted;
  const double range = m_Max - m_Min;
  // An empty range would divide by zero below; without parts, Pick gives -1.
  if (!m_Visible || range == 0) return out;
  const double m = m_MinThumbPixels * pixel;
  const double a = (m_ThumbStart - m_Min) / range;
  const double b = (m_ThumbEnd - m_Min) / range;
  if (m_Horizontal) {
    // The minimum length m is taken off the track before scaling, leaving room to lengthen a short
    // thumb. For a track 0 to 200, pixel 1, m 12 and a thumb 50 to 55 of 0 to 100: t = 94, u =
    // 104.4, and as 10.4 < 12, u becomes 116.4.
    const double t = a * (x1 - x0 - m) + x0;
    double u = b * (x1 - x0 - m) + x0 + pixel;
    if (u - t < m) u += m;
    out.parts = {{kPickTimeTrackBefore, {x0, y0, t, y1}, false},
                 {kPickTimeTrackAfter, {u, y0, x1, y1}, false},
                 {kPickTimeThumb, {t, y0, u, y1}, true}};
    out.thumb_box = {t, y0, u, y1};
    out.edge = {x0, y0, x1, y0};
  } else {
    // y1 lies below y0, so c is negative and adding m shortens it. From 100 down to -100 with the
    // same thumb, c = -188, r = 6 and s = -4.4, then -16.4.
    const double c = y1 - y0 + m;
    const double r = a * c + y0;
    double s = b * c + y0 - pixel;
    if (r - s < m) s -= m;
    out.parts = {{kPickListTrackAbove, {x0, y0, x1, r}, false},
                 {kPickListTrackBelow, {x0, s, x1, y1}, false},
                 {kPickListThumb, {x0, r, x1, s}, true}};
    out.thumb_box = {x0, r, x1, s};
    out.edge = {x0, y0, x0, y1};
  }
  return out;
}

void CGLScrollBar::Press(int mouse_x, int mouse_y) {
  m_PressX = mouse_x;
  m_PressY = mouse_y;
  m_PressThumbStart = m_ThumbStart;
}

bool CGLScrollBar::Drag(int mouse_x, int mouse_y, int width, int height) {
  if (!m_Visible) return false;
  const int track = m_Horizontal ? width : height;
  if (track == 0) return false;
  const double len = m_ThumbEnd - m_ThumbStart;
  const double moved = m_Horizontal ? mouse_x - m_PressX : mouse_y - m_PressY;
  // Counted from the thumb's place at the press, not from the last move, so steps don't add up
  // errors. 40 pixels on a track of 400 over a range of 100 move a start of 50 to 60.
  double start = moved / track * (m_Max - m_Min) + m_PressThumbStart;
  // The lower limit is applied last, so a thumb longer than the range stays at m_Min.
  start = std::max(m_Min, std::min(start, m_Max - len));
  m_ThumbStart = start;
  m_ThumbEnd = start + len;
  return true;
}

BarRect TimeBarRect(const BarPlacement& p) {
  return BarRect{p.left, p.bottom + kBarPixels * p.pixel, p.right, p.bottom};
}

BarRect ListBarRect(const BarPlacement& p, bool with_time_bar) {
  const double y1 = with_time_bar ? p.bottom + kBarPixels * p.pixel : p.bottom;
  return BarRect{p.right - kBarPixels * p.pixel, p.top, p.right, y1};
}

}  // namespace layouts
