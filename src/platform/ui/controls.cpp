/*
 * Saves callers a null test on optional controls and closes a dialog to match how it was shown.
 */
#include "platform/ui/controls.h"

#include <wx/dialog.h>
#include <wx/window.h>

namespace platform::ui {

void EnableControl(wxWindow* window, bool enable) {
  if (window != nullptr) window->Enable(enable);
}

void EndDialog(wxDialog* dialog, int code) {
  // EndModal is valid only while ShowModal runs.
  if (dialog->IsModal()) {
    dialog->EndModal(code);
  } else {
    dialog->SetReturnCode(code);
    dialog->Hide();
  }
}

}  // namespace platform::ui
