// The update rules' view of the state (see command_state.h).
#include "view/command_state.h"

#include "view/mouse_machine.h"
#include "view/view_state.h"

namespace view {

// Returns a snapshot by value, so later changes to the view state do not show in it. The record
// count and the busy flag are passed through from the caller as they are.
shell::CommandViewState CommandStateOf(const ViewState& state, int record_count, bool busy) {
  shell::CommandViewState s;
  s.mode = state.settings.PictureDrawMode;
  s.slideshow = state.m_SlideshowRunning != 0;
  s.selection_count = static_cast<int>(state.m_Selection.size());
  s.busy = busy;
  s.credits_running = state.m_CreditsRunning != 0;
  s.record_count = record_count;
  s.detail_report = state.settings.m_DETAIL_REPORT != 0;
  s.loupe_active = state.settings.bLoupeActive != 0;
  // Derived from the current mouse mode, so it ends as soon as that mode changes.
  s.smart_move = state.m_MouseMode == kMouseSmartMove;
  s.pane_mode = state.settings.m_PaneMode;
  return s;
}

}  // namespace view
