// The single-picture view's rows of the view's command table: the loupe
// (key L) and the smart-move mouse mode (key V).
#pragma once

#include <vector>

#include "view/ui/view_commands.h"

namespace view::ui {

std::vector<ViewCommand> SinglePictureCommandRows();

}  // namespace view::ui
