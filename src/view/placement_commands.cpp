// The selection commands and the placement bar's buttons.
#include "view/placement_commands.h"

#include <algorithm>

#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/mouse_machine.h"

namespace view {

// The mode is tested before the selection, so the single-picture view gives its own message even
// when nothing is selected.
SelectionChange InvertSelection(int mode, const std::vector<int>& selection, int record_count) {
  if (mode == settings::kModeSinglePicture) return {res::msg::kPlacementNeedsFreeView, {}};
  if (selection.empty()) return {res::msg::kNothingSelected, {}};
  // One mark per record avoids searching the selection for each index. A negative count is raised
  // to 0, since the cast would turn it into a huge size.
  std::vector<char> selected(static_cast<std::size_t>(std::max(record_count, 0)), 0);
  // Indices outside the catalogue are skipped and duplicates mark the same record once: {1, 1, 7}
  // with 4 records gives {0, 2, 3}. With every record selected the result is an empty selection
  // and no message.
  for (int i : selection)
    if (i >= 0 && i < record_count) selected[static_cast<std::size_t>(i)] = 1;
  SelectionChange out;
  for (int i = 0; i < record_count; ++i)
    if (!selected[static_cast<std::size_t>(i)]) out.selection.push_back(i);
  return out;
}

SelectionChange SelectAll(int mode, int record_count, const std::function<bool(int)>& matched) {
  if (mode == settings::kModeColourSimilar) return {res::msg::kCannotSelectAllHere, {}};
  // The callback is used in these two modes alone, so in the others it may be an empty function.
  const bool only_matched = mode == settings::kModeSearch || mode == settings::kModePlaylist;
  SelectionChange out;
  for (int i = 0; i < record_count; ++i)
    if (!only_matched || matched(i)) out.selection.push_back(i);
  return out;
}

PlacementButton PlacementButtonOperation(int button) {
  // The position in this table is the button number, from 0 for kCopyMoveMode to 11 for kScatter,
  // so moving an entry changes what a button does.
  static constexpr PlacementButton kButtons[] = {
      PlacementButton::kCopyMoveMode,   PlacementButton::kDepthMode,
      PlacementButton::kScaleMode,      PlacementButton::kRotateMode,
      PlacementButton::kAlign,          PlacementButton::kAlignToTime,
      PlacementButton::kAlignToTimeStaggered, PlacementButton::kAlignOnAxis,
      PlacementButton::kPlaceRandomly,  PlacementButton::kRotateRandomly,
      PlacementButton::kGather,         PlacementButton::kScatter};
  if (button < 0 || button >= static_cast<int>(std::size(kButtons))) return PlacementButton::kNone;
  return kButtons[button];
}


int PlacementMouseModeOf(int command_id) {
  namespace cmd = res::cmd;
  switch (command_id) {
    case cmd::kScale:
    case cmd::kBarScale: return kMouseScale;
    case cmd::kRotate:
    case cmd::kBarRotate: return kMouseRotate;
    case cmd::kAdjustZOrder:
    case cmd::kBarAdjustZOrder: return kMouseDepth;
    default: return 0;
  }
}

shell::CommandUi PlacementCommandUi(int command_id, int view_mode, int selection_count,
                                    int mouse_mode) {
  namespace cmd = res::cmd;
  // PlacementMouseModeOf gives 0 for a command that switches no mode, which would equal a mouse
  // mode of 0 and show that command as checked. This test prevents that, and it also keeps the
  // menu twins such as kScale unchecked.
  const bool bar_mode_button = command_id == cmd::kBarScale || command_id == cmd::kBarRotate ||
                               command_id == cmd::kBarAdjustZOrder;
  shell::CommandUi ui;
  ui.enabled = view_mode == settings::kModeFreePlacement && selection_count > 0;
  // The check mark does not depend on the enabled state: a mode button stays checked while greyed
  // if its mouse mode is still on.
  ui.checked = bar_mode_button && mouse_mode == PlacementMouseModeOf(command_id);
  return ui;
}

}  // namespace view
