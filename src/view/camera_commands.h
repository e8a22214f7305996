// The view's zoom and refresh commands as core functions: each does its work
// and says whether anything changed, and one predicate says whether the
// commands are available (always: no state of the view greys them). The
// view's command table binds them to their ids.
#pragma once

#include "view/zoom_rules.h"

namespace view {

// One notch forward (the visible world widens) or back.
ZoomStepResult ZoomIn(CViewCamera& camera, double& first_row_offset, const ZoomContext& context);
ZoomStepResult ZoomOut(CViewCamera& camera, double& first_row_offset, const ZoomContext& context);

// What the refresh needs from the view: the re-sort of the current mode.
class ViewResorter {
 public:
  virtual ~ViewResorter() = default;
  virtual void ResortCurrentView(bool clear_selection) = 0;
};

// Re-sorts the current view with its selection emptied; the view changes.
bool Refresh(ViewResorter& view);

bool CameraCommandEnabled(int command_id);

}  // namespace view
