// The loupe and smart-move commands (see single_picture_commands.h).
#include "view/ui/single_picture_commands.h"

#include <wx/utils.h>

#include "res/ids.h"
#include "view/mouse_machine.h"
#include "view/ui/picture_view.h"

namespace view::ui {
namespace {

// Provides the handlers that toggle the loupe at the mouse position, converted from screen to
// device pixels, and the smart-move mouse mode, together with the table rows that tie them to
// their commands.
void ToggleLoupe(CPictureView& view) {
  if (view.SinglePicture() == nullptr || view.Canvas() == nullptr) return;
  // The loupe starts where the cursor is.
  const wxPoint at = view.Canvas()->ToDevice(view.Canvas()->ScreenToClient(wxGetMousePosition()));
  view.SinglePicture()->ToggleLoupe({at.x, at.y});
}

void ToggleSmartMove(CPictureView& view) {
  view::ViewState& state = view.State();
  // Turning it on replaces any other mouse mode, and turning it off goes to 0, not back to the
  // mode before.
  state.m_MouseMode = state.m_MouseMode == view::kMouseSmartMove ? 0 : view::kMouseSmartMove;
  state.m_CopyMoveMode = 0;
  view.UpdateStatusLine();
}

}  // namespace

std::vector<ViewCommand> SinglePictureCommandRows() {
  return {
      {res::cmd::kLoupe, ToggleLoupe, StateRule::kView},
      {res::cmd::kSmartMove, ToggleSmartMove, StateRule::kView},
  };
}

}  // namespace view::ui
