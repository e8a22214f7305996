// The camera fit of one record (see fit_camera.h).
#include "view/fit_camera.h"

#include <algorithm>

#include "settings/view_mode.h"

namespace view {

FitResult GetFitCamera(CViewCamera& camera, const catalog::DbRecord& record, double scale_days,
                       int mode, double& single_zoom_base) {
  FitResult fit;
  fit.center_x = record.TimeKey();
  fit.center_y = record.m_OffsetY;
  const double side = record.m_Scale * scale_days;
  // A zero width or height would make the zoom 0 or infinite.
  const double height_per_width = record.m_Width > 0 && record.m_Height > 0
                                      ? static_cast<double>(record.m_Height) / record.m_Width
                                      : 1.0;
  fit.zoom =
      std::min(camera.ZoomToFitWidth(side), camera.ZoomToFitHeight(side * height_per_width));
  single_zoom_base = fit.zoom;
  if (mode == settings::kModeSinglePicture) {
    camera.m_CenterX = kSinglePictureCenterX;
    camera.m_CenterY = 0.0;
  }
  return fit;
}

}  // namespace view
