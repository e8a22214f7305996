// The update rules of the commands whose enabled and checked states follow
// from the view's state: pure functions over a plain copy of the fields the
// rules read, so they are tested without a window. The view registers an
// updater per id that fills a CommandViewState and asks ViewCommandUpdate;
// the frame does the same with FrameCommandUpdate for the commands it owns.
#pragma once

#include <optional>
#include <vector>

#include "shell/command_router.h"

namespace shell {

// The fields of the view that the rules read.
struct CommandViewState {
  int mode = 0;                // PictureDrawMode as stored (may be out of range)
  bool slideshow = false;      // m_SlideshowRunning
  int selection_count = 0;     // items in the view's selection
  bool busy = false;           // a long operation runs (import, compaction, ...)
  bool credits_running = false;  // the credits roll runs
  int record_count = 0;        // records in the catalogue
  bool detail_report = false;  // m_DETAIL_REPORT
  bool loupe_active = false;   // bLoupeActive
  bool smart_move = false;     // the mouse mode is the smart-move mode
  bool colour_picker_open = false;  // the view holds the colour-picker window
  bool retouch_open = false;        // the view holds the retouch window
  int pane_mode = 0;           // m_PaneMode: bit 0 folder tree, bit 1 keyword pane
};

// The view's rule for the command: nullopt when the view has no update rule
// for it (the router then leaves it enabled when handled). For 33023 the
// view's updater also refreshes both skinned button bars; that side effect
// stays with the view.
std::optional<CommandUi> ViewCommandUpdate(int command_id,
                                           const CommandViewState& state);

// Every command id ViewCommandUpdate has a rule for, ascending.
const std::vector<int>& ViewRuleCommandIds();

// The fields of the frame that its rules read.
struct CommandFrameState {
  int mode = 0;              // the view's PictureDrawMode
  bool slideshow = false;    // the view's m_SlideshowRunning
  bool tool_bar = true;      // m_ToolBar
  bool status_bar = true;    // m_StatusBar
  bool english_ui = false;   // the English resource module is active
};

// The frame's rule for the command (32837, 32858, 32860, 32866, 32867,
// 32873, 32908, 32911, 33011); nullopt for any other id.
std::optional<CommandUi> FrameCommandUpdate(int command_id,
                                            const CommandFrameState& state);

// Every command id FrameCommandUpdate has a rule for, ascending.
const std::vector<int>& FrameRuleCommandIds();

// Every command id, of the view's rules and the frame's, whose rule sets a
// checked state, ascending: their tool-bar buttons are check tools.
const std::vector<int>& CheckedRuleCommandIds();

}  // namespace shell
