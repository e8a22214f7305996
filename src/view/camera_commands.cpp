// Zoom and refresh commands (see camera_commands.h).
#include "view/camera_commands.h"

#include "res/ids.h"

namespace view {

ZoomStepResult ZoomIn(CViewCamera& camera, double& first_row_offset, const ZoomContext& context) {
  return ZoomStep(camera, first_row_offset, context, kWheelNotch);
}

ZoomStepResult ZoomOut(CViewCamera& camera, double& first_row_offset, const ZoomContext& context) {
  return ZoomStep(camera, first_row_offset, context, -kWheelNotch);
}

bool Refresh(ViewResorter& view) {
  view.ResortCurrentView(true);
  return true;
}

bool CameraCommandEnabled(int command_id) {
  switch (command_id) {
    case res::cmd::kZoomIn:
    case res::cmd::kZoomOut:
    case res::cmd::kRefresh:      // F5 and the tool bar
    case res::cmd::kRefreshMenu:  // the pop-up menu
      return true;
    default:
      return false;
  }
}

}  // namespace view
