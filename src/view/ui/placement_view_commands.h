// The commands of free placement in the view's command table: the mouse edit
// modes, the arranging edits, locking, select all and invert. Each edit runs
// the placement guard first, writes the records it changes into the
// catalogue and repaints; locked records are left where they are. The
// placement bar's buttons reach the same rows through the router.
#pragma once

#include <vector>

#include "view/ui/view_commands.h"

namespace view::ui {

std::vector<ViewCommand> PlacementCommandRows();

}  // namespace view::ui
