// The command each button of the two skinned bars runs. A click on a bar
// button goes through the command router like the menu item, key or tool of
// the same command, so the bar, the menu and the keys share one handler and
// one update rule (a command that is disabled or has no handler yet does
// nothing from the bar either).
#pragma once

#include <optional>

namespace shell {

// Bar 1: previous and next day, slideshow, the two rotations, retouch, the
// tree and keyword panes, the view modes 0, 2, 4, 5, 7 and 6, the detail
// report. Nullopt for any other index.
std::optional<int> MainBarCommand(int button);

// Bar 2: copy/move mode, depth, scale and rotate modes, the column, time,
// staggered and axis alignments, random placement and tilt, gather, scatter.
std::optional<int> PlacementBarCommand(int button);

}  // namespace shell
