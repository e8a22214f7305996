// The view's rows of the search and keyword-tool commands: the sticky-note
// search (the dialog, F3 and Shift+F3), the search view of the checked
// chips, new chips, and clearing, replacing, camera keywords and the JPEG
// comment exchange over the selection. Each handler gathers the view's
// state, runs the core (view/search_commands.h, tools/keyword_tools.h) and
// repaints.
#pragma once

#include <vector>

#include "view/ui/view_commands.h"

namespace view::ui {

std::vector<ViewCommand> SearchCommandRows();

}  // namespace view::ui
