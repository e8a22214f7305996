// The single-picture view's own rules, without GL: how a record enters the
// view (the mode it returns to, the camera it fits), where its picture is
// drawn, the fly-in of its thumbnail from the item's place to the fitted
// picture while the file loads, and the loupe (its lens settings, radius and
// the point of the picture under the cursor). The window draws what these
// answer.
#pragma once

#include <optional>

#include "catalog/db_record.h"
#include "layouts/list_layout.h"
#include "view/mouse_ports.h"
#include "view/view_camera.h"

namespace catalog {
class CPictureDb;
}

namespace view {

struct ViewState;

// The transform of the picture's unit quad: translated to (x, y), rotated
// by `rotation` degrees about the view axis, scaled by (scale_x, scale_y).
struct PictureQuad {
  double x = 0, y = 0;
  double rotation = 0;
  double scale_x = 1, scale_y = 1;
};

// Where the picture of `record` is drawn: at the single-picture centre, as
// wide as its placed size, as tall as its stored proportions say (square
// when a side is not stored).
PictureQuad SinglePictureQuad(const catalog::DbRecord& record, double scale_days);

// Puts record `index` in the view: the mode left is remembered as the
// return mode (unless it is the single-picture view itself), the camera saved
// and fitted to the record. False, nothing changed, for a bad index.
bool EnterSinglePicture(ViewState& state, const catalog::CPictureDb& db, int index);
// The camera fitted to the current record (its centre on the picture, the
// zoom filling the main area), as after a change of the window's size.
// False when the record cannot be read.
bool FitSinglePicture(ViewState& state, const catalog::CPictureDb& db);

// The fly-in: the record's thumbnail grows from the item's place to the
// picture's fitted place in 20 frames, then waits for the picture.
struct FlyIn {
  double start_x = 0, start_y = 0, start_w = 0, start_h = 0;
  double target_x = 0, target_y = 0, target_w = 0, target_h = 0;
  double x = 0, y = 0, w = 0, h = 0;  // where the current frame draws it
  double rotation = 0;
  double progress = 0;                // 0 to 1, in steps of 0.05
  double texture_extent = 0;          // of the thumbnail in its texture

  // One frame on: progress rises by 0.05 (used up to 1) and the place and
  // size move linearly toward the target.
  void Advance();
  bool Arrived() const { return progress >= 1.0; }
};

// The fly-in of record `index` from free placement (its placed thumbnail) or a
// list view (the cell of `layout` that shows it) to the middle of `camera`'s
// visible rectangle, fitted by the stored proportions; none from any other
// mode, without decoded thumbnail pixels or without a cell in view.
// `texture_size` is the edge of the texture the thumbnail is drawn from.
std::optional<FlyIn> BeginFlyIn(int mode, int index, const catalog::DbRecord& record,
                                const CViewCamera& camera,
                                double scale_days, const layouts::ListLayout* layout, int texture_size);

// The loupe's lens: the settings' LoupeScale and LoupeZoom, which the wheel
// changes while the loupe is on (view/mouse_machine.h).
struct LoupeLens {
  double scale = 1.0;   // of the radius, 0.1 to 4
  double zoom = 0.05;   // of the magnification, 0.0001 to 0.2
};

// The loupe's radius in world units: a fifth of the visible rectangle's
// smaller side, times the lens scale.
double LoupeRadius(const CViewCamera& camera, const LoupeLens& lens);

// The point of the picture under a client point (device pixels) through the
// inverse of the picture's transform: u and v run from 0 to 1 across it, 0 at
// the left and bottom. None when the quad has no area.
struct PicturePoint {
  double u = 0, v = 0;
  double world_x = 0, world_y = 0;  // the client point in the world
};
std::optional<PicturePoint> MapCursorToPicture(const CViewCamera& camera, const PictureQuad& quad,
                                               ClientPoint point);

// The texture coordinate of the loupe's edge at angle `degrees` for a
// picture point: the lens circle of radius k = zoom x 10 / camera zoom about
// (u x s_extent, v x t_extent), widened by the slot's distortion.
struct LoupeTexCoord {
  double s = 0, t = 0;
};
LoupeTexCoord LoupeEdgeTexCoord(double degrees, const PicturePoint& at, const LoupeLens& lens,
                                double camera_zoom, double s_extent, double t_extent,
                                double distortion_ratio);

}  // namespace view
