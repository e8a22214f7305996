// The zoom of the view: one wheel step with the centre's drift towards what
// the user looks at, the floor of each mode, and the mapping between the zoom
// and the title bar's slider (0..100). A forward notch (+120) lowers the zoom
// and so widens the visible world; there is no upper limit.
#pragma once

#include "view/view_camera.h"

namespace view {

inline constexpr int kWheelNotch = 120;
// Free placement and the single-picture view never zoom below this.
inline constexpr double kMinFreeZoom = 0.1;
// The list modes take a new zoom only above this.
inline constexpr double kMinListZoom = 0.4;

struct ZoomRange {
  double low = 0.0;
  double high = 0.0;
};

// The slider's span: 0.1..3 in free placement, fit..10 x fit in the
// single-picture view (a fit that is not a positive number counts as 0.1),
// 0.3..3 in the list modes.
ZoomRange ZoomSliderRange(int mode, double single_zoom_base);
// The slider position of a zoom, truncated and held to 0..100.
int ZoomSliderPosition(int mode, double zoom, double single_zoom_base);
// The zoom of a slider position.
double ZoomFromSliderPosition(int mode, int position, double single_zoom_base);

struct WorldPoint {
  double x = 0.0;
  double y = 0.0;
};

// What the centre drifts to in free placement: the one selected item, or
// else the focus point.
struct ZoomDrift {
  int selection_count = 0;
  WorldPoint selected_item;  // read when selection_count is 1
  bool focus_valid = false;
  WorldPoint focus;
  double scale_days = 1.0 / 6.0;  // the thumbnail size T
};

struct ZoomContext {
  int mode = 0;
  ZoomDrift drift;
  double single_zoom_base = kMinFreeZoom;
};

struct ZoomStepResult {
  bool changed = false;                // centre, zoom or row offset moved
  bool rebuild_visible_items = false;  // free placement
  int slider_position = 0;
};

// One zoom step of `delta` (taken as a signed 16-bit value, 120 a notch).
// The list modes also scroll back to the start of their first row. The camera
// is recalculated.
ZoomStepResult ZoomStep(CViewCamera& camera, double& first_row_offset, const ZoomContext& context,
                        int delta);

}  // namespace view
