// One of the view's own scroll bars (the time bar along the bottom of free
// placement, the vertical bar of free placement and the lists): its range and
// thumb, its shapes with their pick names for drawing and picking, and the
// relative drag of its thumb. World units of the screen rectangle (y grows
// upwards), with `pixel` the world size of one screen pixel.
#pragma once

#include <vector>

namespace layouts {

// Pick names of the parts: the horizontal bar's track before and after the
// thumb and its thumb, then the same of the vertical bar.
inline constexpr int kPickTimeTrackBefore = 1;
inline constexpr int kPickTimeTrackAfter = 2;
inline constexpr int kPickTimeThumb = 3;
inline constexpr int kPickListTrackAbove = 4;
inline constexpr int kPickListTrackBelow = 5;
inline constexpr int kPickListThumb = 6;

struct BarRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // any corner order
  bool Contains(double x, double y) const;
};

struct ScrollBarPart {
  int pick_name = 0;
  BarRect rect;
  bool thumb = false;
};

// The shapes of a bar in drawing order: the two tracks, then the thumb (whose
// outline belongs to it); the bar's outer edge line is in `edge`.
struct ScrollBarShapes {
  std::vector<ScrollBarPart> parts;
  BarRect edge;       // from (x0, y0) along the bar's outer side
  BarRect thumb_box;  // the thumb's outline
  bool highlighted = false;

  // The pick name of the part under the point, the thumb winning a tie with
  // its outline; -1 for none.
  int Pick(double x, double y, double pixel) const;
};

class CGLScrollBar {
 public:
  virtual ~CGLScrollBar() = default;

  // The shapes in the rectangle x0..x1, y0..y1; none for an empty range or a
  // hidden bar.
  ScrollBarShapes Shapes(double x0, double x1, double y0, double y1, double pixel,
                         bool highlighted) const;

  // The press on the thumb that a drag works from.
  void Press(int mouse_x, int mouse_y);
  // Moves the thumb by the mouse's way since the press over a track of
  // `width` x `height` pixels, keeping its length, within the range. False
  // when the bar is hidden or the track has no size.
  bool Drag(int mouse_x, int mouse_y, int width, int height);
  bool IsVisible() const { return m_Visible; }

  bool m_Horizontal = true;
  bool m_Visible = false;
  double m_Min = 0.0;
  double m_Max = 100.0;
  double m_ThumbStart = 50.0;
  double m_ThumbEnd = 55.0;
  double m_PressThumbStart = 0.0;
  int m_MinThumbPixels = 12;
  int m_PressX = 0;
  int m_PressY = 0;
};

// Where the view lays its bars: the visible rectangle of the camera centred
// on the origin.
struct BarPlacement {
  double left = 0, right = 0, top = 0, bottom = 0, pixel = 0;
};
inline constexpr double kBarPixels = 12;

// The horizontal bar's rectangle (x0, x1, y0, y1) along the bottom edge, and
// the vertical one's along the right edge, short of the corner when the time
// bar is there too.
BarRect TimeBarRect(const BarPlacement& p);
BarRect ListBarRect(const BarPlacement& p, bool with_time_bar);

}  // namespace layouts
