// The texts of the status bar: at rest, the time the last long operation took
// and the idle text; in the second pane the mode's name (with the number of
// items shown when a search or a playlist shows only part of the catalogue);
// in the third "selected/records".
#pragma once

#include <string>

namespace view {

// The seconds are left out while they are not above 0.
std::string IdleStatusText(double last_op_seconds);
// Empty for a stored mode out of range.
std::string ModePaneText(int mode, int shown_count, int record_count);
std::string CountPaneText(int selected, int records);

}  // namespace view
