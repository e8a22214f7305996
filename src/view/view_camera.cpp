// The camera's recalculation, conversions and zones (see view_camera.h).
#include "view/view_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace view {

std::int64_t TruncateSeconds(double seconds) {
  // 2^63 as a double; every double below it converts exactly.
  constexpr double kLimit = 9223372036854775808.0;
  // A NaN fails both comparisons below and would reach the cast, where the conversion is
  // undefined.
  if (std::isnan(seconds)) return 0;
  if (seconds >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (seconds <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(seconds);
}

bool IsTreePaneZone(int zone) { return zone == 1 || zone == 4 || zone == 7; }
bool IsKeywordPaneZone(int zone) { return zone == 3 || zone == 6 || zone == 9; }

// The conversions read the stored edges, not the centre and zoom, so a direct change of m_CenterX,
// m_CenterY or m_Zoom shows in them only after this has run.
void CViewCamera::Recalc() {
  m_ViewW = m_ClientW - m_MarginLeft - m_MarginRight;
  m_ViewH = m_ClientH - m_MarginTop - m_MarginBottom;
  if (!HasMainArea()) return;
  m_Aspect = static_cast<double>(m_ViewW) / m_ViewH;
  // A NaN centre counts as 0 seconds here, so it is raised to the minimum as well.
  if (DaysToSeconds(m_CenterX) < DaysToSeconds(kMinCenterDays)) m_CenterX = kMinCenterDays;
  const double half = 1.0 / m_Zoom;
  m_Right = m_CenterX + half;
  m_Left = m_CenterX - half;
  // Dividing by the aspect gives both axes one scale: at zoom 1 a 510 x 380 area shows 2 units
  // across and about 1.49 up, 255 pixels per unit each way.
  const double half_h = (m_Right - m_Left) / m_Aspect * 0.5;
  m_Bottom = m_CenterY - half_h;
  m_Top = m_CenterY + half_h;
}

void CViewCamera::SetClientSize(int width, int height) {
  m_ClientW = width;
  m_ClientH = height;
  Recalc();
}

// The limits apply only to a pane that is switched on: a tree width of 900 becomes 640 and 1
// becomes 2, but a hidden pane gets 0, below the minimum.
void CViewCamera::SetPaneMargins(int pane_mode, int tree_width, int keyword_width) {
  m_MarginLeft = (pane_mode & kPaneTree) != 0
                     ? std::clamp(tree_width, kMinPaneWidth, kMaxTreePaneWidth)
                     : 0;
  m_MarginRight = (pane_mode & kPaneKeyword) != 0
                      ? std::clamp(keyword_width, kMinPaneWidth, kMaxKeywordPaneWidth)
                      : 0;
  m_MarginTop = 0;
  m_MarginBottom = 0;
  Recalc();
}

namespace {
// Truncates toward zero; a point far off screen stays at the ends of the int range.
int TruncateToInt(double v) {
  // clamp would let a NaN through to the cast.
  if (std::isnan(v)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  return static_cast<int>(std::clamp(v, kMin, kMax));
}
}  // namespace

// Needs no main-area test, because it divides by the world width of the kept rectangle and not by
// a pixel size.
int CViewCamera::WorldToScreenX(double x) const {
  return TruncateToInt((x - m_Left) * m_ViewW / (m_Right - m_Left) + m_MarginLeft);
}

int CViewCamera::WorldToScreenY(double y) const {
  // World y grows upwards and client y downwards, hence the 1 minus. The row is truncated before
  // the margin is added: row -0.5 with a top margin of 40 gives 40, where adding first would give
  // 39.
  const double rows = TruncateToInt((1.0 - (y - m_Bottom) / (m_Top - m_Bottom)) * m_ViewH);
  return TruncateToInt(rows + m_MarginTop);
}

double CViewCamera::ScreenToWorldX(double x) const {
  if (!HasMainArea()) return m_CenterX;
  return (x - m_MarginLeft) / m_ViewW * (m_Right - m_Left) + m_Left;
}

double CViewCamera::ScreenToWorldY(double y) const {
  if (!HasMainArea()) return m_CenterY;
  return (1.0 - (y - m_MarginTop) / m_ViewH) * (m_Top - m_Bottom) + m_Bottom;
}

double CViewCamera::PixelsToWorld(double n) const {
  if (n == 0 || !HasMainArea()) return 0.0;
  return (m_Right - m_Left) * n / m_ViewW;
}

double CViewCamera::WorldToPixels(double d) const {
  if (!HasMainArea()) return 0.0;
  return m_ViewW * d / (m_Right - m_Left);
}

double CViewCamera::ZoomToFitWidth(double w) {
  Recalc();
  if (!(w > 0.0) || !std::isfinite(w)) return m_Zoom;
  // The visible width is 2 / zoom, so a length of 4 fits at zoom 0.5.
  return 2.0 / w;
}

double CViewCamera::ZoomToFitHeight(double h) {
  Recalc();
  if (!(h > 0.0) || !std::isfinite(h)) return m_Zoom;
  // The visible height is 2 / (zoom x aspect): at aspect 2 a height of 1 fits at zoom 1. The
  // Recalc above makes the aspect current first.
  return 2.0 / m_Aspect / h;
}

// An edge pixel belongs to the zone on its right or below: with a client width of 640 and side
// margins of 80 and 50, x = 79 is column 1, 80 to 589 column 2 and 590 column 3. Points outside
// the client area fall into the outer zones.
int CViewCamera::HitZone(int x, int y) const {
  const int column = x < m_MarginLeft ? 1 : x < m_ClientW - m_MarginRight ? 2 : 3;
  const int row = y < m_MarginTop ? 0 : y < m_ClientH - m_MarginBottom ? 1 : 2;
  return column + 3 * row;
}

namespace {

double UsableScale(double content_scale) {
  return content_scale > 0.0 && std::isfinite(content_scale) ? content_scale : 1.0;
}
}  // namespace

// A length of 3 at scale 1.5 gives 5 here, while the double overload keeps 4.5.
int ToDevicePixels(int logical, double content_scale) {
  return static_cast<int>(std::lround(logical * UsableScale(content_scale)));
}

double ToDevicePixels(double logical, double content_scale) {
  return logical * UsableScale(content_scale);
}

}  // namespace view
