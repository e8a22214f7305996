// The copy of the view's state that the commands' update rules read
// (shell/command_states.h), filled from the view state.
#pragma once

#include "shell/command_states.h"

namespace view {

struct ViewState;

// `busy` is whether a long operation runs (the view's flag or any other).
shell::CommandViewState CommandStateOf(const ViewState& state, int record_count, bool busy);

}  // namespace view
