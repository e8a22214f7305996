// Small helpers for controls that may not exist.
#pragma once

class wxDialog;
class wxWindow;

namespace platform::ui {

// Enables or disables the window; nothing when it is null.
void EnableControl(wxWindow* window, bool enable);

// Ends a modal dialog with `code`; a modeless one is hidden with `code` as its
// return code.
void EndDialog(wxDialog* dialog, int code);

}  // namespace platform::ui
