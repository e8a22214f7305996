// The bars' inputs from the view state (see bar_states.h).
#include "view/bar_states.h"

#include "view/view_state.h"

namespace view {
namespace {

// Bits of the pane setting.
constexpr int kTreePaneBit = 1;
// The setting is a mask: 3 shows both panes, 2 the keyword pane alone.
constexpr int kKeywordPaneBit = 2;

}  // namespace

// Gives a snapshot that does not follow later changes of the state, so it must be built again
// after each. The retouch flag comes from the caller, as it is not read from the state.
shell::MainBarInputs MainBarInputsOf(const ViewState& state, bool retouch_open) {
  shell::MainBarInputs in;
  in.slideshow_running = state.m_SlideshowRunning != 0;
  in.selection_count = static_cast<int>(state.m_Selection.size());
  in.view_mode = state.settings.PictureDrawMode;
  in.retouch_dialog_open = retouch_open;
  in.tree_pane_shown = (state.settings.m_PaneMode & kTreePaneBit) != 0;
  in.keyword_pane_shown = (state.settings.m_PaneMode & kKeywordPaneBit) != 0;
  in.detail_report = state.settings.m_DETAIL_REPORT != 0;
  return in;
}

// Only whether something is selected counts here, while the main bar gets the number.
shell::PlacementBarInputs PlacementBarInputsOf(const ViewState& state, bool copy_move_mode) {
  shell::PlacementBarInputs in;
  in.copy_move_mode = copy_move_mode;
  in.mouse_mode = state.m_MouseMode;
  in.has_selection = !state.m_Selection.empty();
  return in;
}

}  // namespace view
