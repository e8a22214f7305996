// Fitting the camera to one record: the centre on the record's place and the
// zoom at which its picture fills the main area. A record without a stored
// size is fitted as a square.
#pragma once

#include "catalog/db_record.h"
#include "view/view_camera.h"

namespace view {

// Where the single-picture view draws its picture.
inline constexpr double kSinglePictureCenterX = 200.0;

struct FitResult {
  double center_x = 0.0;
  double center_y = 0.0;
  double zoom = 1.0;
};

// The fit of `record` (T = scale_days). `single_zoom_base` becomes the fit
// zoom (the low end of the single-picture zoom range). In the single-picture
// view (mode 1) the camera's centre itself is set to (200, 0).
FitResult GetFitCamera(CViewCamera& camera, const catalog::DbRecord& record, double scale_days,
                       int mode, double& single_zoom_base);

}  // namespace view
