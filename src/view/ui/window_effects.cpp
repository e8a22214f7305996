/*
 * Carries out view requests on a wxWindow, or hands them to the hooks given at construction, where
 * an empty hook makes its request do nothing. For a pop-up, a hook builds the menu, the states are
 * applied by command number, and the answer returns as a command number, 0 for no choice. Showing
 * a menu runs no command here; that takes a separate call to RunCommand.
 */
#include "view/ui/window_effects.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/dialogs.h"
#include "res/message_texts.h"
#include "shell/command_ids.h"
#include "view/ui/view_cursors.h"

namespace view::ui {
namespace {

bool Names(const std::vector<int>& ids, int command) {
  return std::find(ids.begin(), ids.end(), command) != ids.end();
}

}  // namespace

// Recurses into sub-menus, so the entry that opens one is never enabled or disabled itself. Items
// whose wx id maps to no command keep their state.
void ApplyMenuStates(wxMenu& menu, const view::PopupMenuStates& states) {
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) {
      ApplyMenuStates(*sub, states);
      continue;
    }
    if (item->IsSeparator()) continue;
    const std::optional<int> command = shell::FromWxId(item->GetId());
    if (!command) continue;
    item->Enable(!Names(states.disabled, *command));
    // wx asserts when Check is called on an item that is not checkable.
    if (item->IsCheckable()) item->Check(Names(states.checked, *command));
  }
}

WindowEffects::WindowEffects(wxWindow& window, wxWindow* frame, EffectHooks hooks)
    : m_Window(window), m_Frame(frame), m_Hooks(std::move(hooks)) {}

void WindowEffects::Invalidate() { m_Window.Refresh(false); }

void WindowEffects::SetCapture(bool on) {
  if (on) {
    if (!m_Window.HasCapture()) m_Window.CaptureMouse();
  } else if (m_Window.HasCapture()) {
    m_Window.ReleaseMouse();
  }
}

void WindowEffects::SetCursor(view::CursorId cursor) { m_Window.SetCursor(ViewCursor(cursor)); }

int WindowEffects::ShowPopupMenu(const view::PopupMenuStates& states, view::ClientPoint p) {
  if (!m_Hooks.build_menu) return 0;
  // The hook hands over ownership, so the menu is freed on every return below.
  std::unique_ptr<wxMenu> menu(m_Hooks.build_menu(states.menu, states.submenu));
  if (!menu) return 0;
  ApplyMenuStates(*menu, states);
  // The machine's points are device pixels; the menu wants the window's own.
  const double scale =
      m_Window.GetContentScaleFactor() > 0 ? m_Window.GetContentScaleFactor() : 1.0;
  // At a scale of 2, device point (301, 200) becomes window point (151, 100), as lround takes
  // 150.5 away from zero.
  const wxPoint at(static_cast<int>(std::lround(p.x / scale)),
                   static_cast<int>(std::lround(p.y / scale)));
  // The chooser gets the unscaled device point p, the toolkit the scaled one.
  const int chosen = m_Choose ? m_Choose(*menu, p) : m_Window.GetPopupMenuSelectionFromUser(*menu, at);
  if (chosen == wxID_NONE) return 0;
  // A chosen id that maps to no command answers 0, the same as a cancelled menu.
  return shell::FromWxId(chosen).value_or(0);
}

void WindowEffects::RunCommand(int command) {
  if (m_Hooks.run_command) m_Hooks.run_command(command);
}

void WindowEffects::MessageBox(int message_id) {
  platform::ShowMessage(res::Msg(message_id), platform::MsgIcon::kInfo, platform::MsgButtons::kOk);
}

void WindowEffects::RefreshStatus() {
  if (m_Hooks.refresh_status) m_Hooks.refresh_status();
}

void WindowEffects::DragOutSelection() {
  if (m_Hooks.drag_out_selection) m_Hooks.drag_out_selection();
}

void WindowEffects::DropOnFolder(int node, view::FolderDrop how) {
  if (m_Hooks.drop_on_folder) m_Hooks.drop_on_folder(node, how);
}

bool WindowEffects::PointerOnMainWindow() {
  // Both the rectangle and the pointer are in screen coordinates. Without a frame the answer is
  // false.
  return m_Frame && m_Frame->GetScreenRect().Contains(wxGetMousePosition());
}

}  // namespace view::ui
