// The view's camera: the client area cut by four margins into the main area
// and the two side panes, and the rectangle of the world the main area shows
// (x in days or layout units, y upwards; the visible width is 2 / zoom).
// Sizes and client coordinates are device pixels (client size x content
// scale). A main area of no size or a negative one keeps the last rectangle,
// and every conversion answers without dividing by it.
#pragma once

#include <cstdint>

namespace view {

// Whole seconds, truncated toward zero; held inside the 64-bit range and 0 for
// a value that is not a number.
std::int64_t TruncateSeconds(double seconds);
inline std::int64_t DaysToSeconds(double days) { return TruncateSeconds(days * 86400.0); }
inline double SecondsToDays(std::int64_t seconds) { return seconds / 86400.0; }

// The camera never shows the first 100 days after 1 January 1970.
inline constexpr double kMinCenterDays = 100.0;

// The drag limits of the pane widths, also applied to the stored widths.
inline constexpr int kMinPaneWidth = 2;
inline constexpr int kMaxTreePaneWidth = 640;
inline constexpr int kMaxKeywordPaneWidth = 320;

// Bits of the pane mode.
inline constexpr int kPaneTree = 1;
inline constexpr int kPaneKeyword = 2;

// The client zones: zone = column + 3 x row, columns 1 (tree pane), 2 (main
// area), 3 (keyword pane); rows 0 (top strip), 1, 2 (bottom strip).
inline constexpr int kZoneMain = 5;
bool IsTreePaneZone(int zone);
bool IsKeywordPaneZone(int zone);

// A plain value, copied whole to save and restore a view position.
class CViewCamera {
 public:
  double m_Aspect = 510.0 / 380.0;  // main-area width / height
  int m_ClientW = 640;
  int m_ClientH = 480;
  int m_ViewW = 510;  // main-area size; <= 0 means there is no main area
  int m_ViewH = 380;
  int m_MarginRight = 50;  // keyword pane width
  int m_MarginBottom = 60;
  int m_MarginLeft = 80;  // tree pane width
  int m_MarginTop = 40;
  double m_CenterX = 100.0;
  double m_CenterY = 0.0;
  double m_TreeScrollX = 0.0;
  double m_TreeScrollY = 0.0;
  double m_KeywordScrollX = 0.0;
  double m_KeywordScrollY = 0.0;
  double m_Zoom = 1.0;
  double m_Left = 99.0;
  double m_Right = 101.0;
  double m_Top = 1.0 / (510.0 / 380.0);
  double m_Bottom = -1.0 / (510.0 / 380.0);

  // The main-area size from the client size and margins, then the aspect and
  // the visible rectangle (the centre x raised to 100 days first). Without a
  // main area the aspect and the rectangle keep their last values.
  void Recalc();
  void SetClientSize(int width, int height);
  // Sets the margins from the pane mode and the two pane widths (each held to
  // its drag limits); top and bottom become 0. Recalculates.
  void SetPaneMargins(int pane_mode, int tree_width, int keyword_width);

  bool HasMainArea() const { return m_ViewW > 0 && m_ViewH > 0; }

  int WorldToScreenX(double x) const;
  int WorldToScreenY(double y) const;
  // Without a main area both answer the centre.
  double ScreenToWorldX(double x) const;
  double ScreenToWorldY(double y) const;
  // The world length of n pixels (both axes share the scale); 0 for n = 0 and
  // without a main area.
  double PixelsToWorld(double n) const;
  // The pixel length of a world length; 0 without a main area.
  double WorldToPixels(double d) const;
  // The zoom at which a world length fills the width or the height (after a
  // recalculation). A length that is not a positive number gives the current zoom.
  double ZoomToFitWidth(double w);
  double ZoomToFitHeight(double h);

  // The zone 1..9 of a client point.
  int HitZone(int x, int y) const;
  double GetKeywordPaneLeft() const { return m_ClientW - m_MarginRight; }
};

// Device pixels of a length in logical pixels: rounded, and the scale taken as
// 1 when it is not a positive number.
int ToDevicePixels(int logical, double content_scale);
double ToDevicePixels(double logical, double content_scale);

}  // namespace view
