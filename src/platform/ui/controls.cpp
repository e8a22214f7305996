#include "platform/ui/controls.h"

#include <wx/window.h>

namespace platform::ui {

void EnableControl(wxWindow* window, bool enable) {
  if (window != nullptr) window->Enable(enable);
}

}  // namespace platform::ui
