// Small helpers for controls that may not exist.
#pragma once

class wxWindow;

namespace platform::ui {

// Enables or disables the window; nothing when it is null.
void EnableControl(wxWindow* window, bool enable);

}  // namespace platform::ui
