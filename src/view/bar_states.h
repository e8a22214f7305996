// What the two skinned bars show for the view's state: the inputs of the
// bars' state rules (shell/tov_bar_model.h) taken from the view state. The
// frame applies the states whenever the view may have changed.
#pragma once

#include "shell/tov_bar_model.h"

namespace view {

struct ViewState;

// `retouch_open`: the view holds the retouch tool window.
shell::MainBarInputs MainBarInputsOf(const ViewState& state, bool retouch_open);
// `copy_move_mode`: dragging an item in free placement moves or copies files.
shell::PlacementBarInputs PlacementBarInputsOf(const ViewState& state, bool copy_move_mode);

}  // namespace view
