// Zoom step, floors and the slider mapping (see zoom_rules.h).
#include "view/zoom_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/colour_maths.h"
#include "settings/view_mode.h"

namespace view {
namespace {

constexpr int kSliderMax = 100;

// The edges are excluded: a point exactly on the border does not pull the centre.
bool StrictlyInside(const CViewCamera& c, const WorldPoint& p) {
  return p.x > c.m_Left && p.x < c.m_Right && p.y > c.m_Bottom && p.y < c.m_Top;
}

// The centre's drift before a zoom step in free placement.
void Drift(CViewCamera& c, const ZoomDrift& d) {
  // A single selected item outside the view stops the drift altogether; the focus point is not
  // tried in its place.
  if (d.selection_count == 1) {
    if (!StrictlyInside(c, d.selected_item)) return;
    c.m_CenterX += (d.selected_item.x - c.m_CenterX) * 0.2;
    c.m_CenterY += (d.selected_item.y - c.m_CenterY) * 0.2;
    return;
  }
  if (!d.focus_valid || !StrictlyInside(c, d.focus)) return;
  // Moving 30% of the way never quite arrives, so within T / 100 an axis jumps to its target. Each
  // axis decides this for itself.
  const double snap = d.scale_days / 100.0;
  auto approach = [snap](double& v, double target) {
    if (std::fabs(target - v) < snap) {
      v = target;
    } else {
      v += (target - v) * 0.3;
    }
  };
  approach(c.m_CenterX, d.focus.x);
  approach(c.m_CenterY, d.focus.y);
}

}  // namespace

ZoomRange ZoomSliderRange(int mode, double single_zoom_base) {
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  // A stored mode out of range zooms as the list views do.
  if (info == nullptr) info = &settings::ViewModeRow(settings::kModeDirectory);
  if (!info->zoom_relative_to_fit) return {info->zoom_low, info->zoom_high};
  const double base =
      single_zoom_base > 0.0 && std::isfinite(single_zoom_base) ? single_zoom_base : kMinFreeZoom;
  return {info->zoom_low * base, info->zoom_high * base};
}

int ZoomSliderPosition(int mode, double zoom, double single_zoom_base) {
  const ZoomRange r = ZoomSliderRange(mode, single_zoom_base);
  // The nudge keeps a zoom set from position p at p: (1.65 - 0.3) / 2.7 comes
  // out just below 0.5 and would truncate to 49.
  const double position = InverseLerp(r.low, r.high, zoom) * kSliderMax + 1e-9;
  // This must precede the cast: clamp passes a NaN through, and converting that to int is
  // undefined.
  if (!std::isfinite(position)) return 0;
  return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(kSliderMax)));
}

double ZoomFromSliderPosition(int mode, int position, double single_zoom_base) {
  const ZoomRange r = ZoomSliderRange(mode, single_zoom_base);
  return Lerp(r.low, r.high, position / static_cast<double>(kSliderMax));
}

ZoomStepResult ZoomStep(CViewCamera& camera, double& first_row_offset, const ZoomContext& context,
                        int delta) {
  // Taken before Drift, so that a step which only moves the centre still reports a change.
  const CViewCamera before = camera;
  const double offset_before = first_row_offset;
  const bool free_placement = context.mode == settings::kModeFreePlacement;
  if (free_placement) Drift(camera, context.drift);
  // One notch of +120 lowers the zoom by 0.18. The cast restores the sign of a delta passed as an
  // unsigned 16-bit value: 65416 becomes -120.
  const double z = camera.m_Zoom - static_cast<std::int16_t>(delta) * 0.0015;
  ZoomStepResult result;
  if (free_placement || context.mode == settings::kModeSinglePicture) {
    camera.m_Zoom = std::max(z, kMinFreeZoom);
    result.rebuild_visible_items = free_placement;
  } else {
    // A step that would end at or below the floor is dropped, not clamped: from 0.5 a forward
    // notch gives 0.32, so the zoom stays 0.5. The row offset is reset all the same.
    if (z > kMinListZoom) camera.m_Zoom = z;
    first_row_offset = 0.0;
  }
  // Recalc waits until both centre and zoom are final; Drift has therefore tested its points
  // against the rectangle from before this step.
  camera.Recalc();
  result.changed = camera.m_Zoom != before.m_Zoom || camera.m_CenterX != before.m_CenterX ||
                   camera.m_CenterY != before.m_CenterY || first_row_offset != offset_before;
  result.slider_position = ZoomSliderPosition(context.mode, camera.m_Zoom, context.single_zoom_base);
  return result;
}

}  // namespace view
