// The mouse machine's effects on a real window: repaint, an idempotent mouse
// capture (wx asserts on capturing twice and on releasing what it does not
// hold), the view's cursors, pop-up menus shown with their states and
// answered with the chosen command (run only once the menu has closed), and
// message boxes through the dialog layer. What lies beyond the window (the
// command router, the status line, the desktop's drag, the file operations
// and the menus' construction from the resources) comes in as hooks from the
// window that owns this object. UI thread only.
#pragma once

#include <wx/window.h>

#include <functional>

#include "view/mouse_ports.h"

class wxMenu;

namespace view::ui {

struct EffectHooks {
  // A new menu of sub-menu `submenu` of resource menu `menu`, owned by the
  // caller; null when there is none.
  std::function<wxMenu*(int menu, int submenu)> build_menu;
  std::function<void(int command)> run_command;
  std::function<void()> refresh_status;
  std::function<void()> drag_out_selection;
  std::function<void(int node, view::FolderDrop how)> drop_on_folder;
};

// Enables, disables and checks the items of a menu (and its sub-menus) as
// the states say; items whose command is not named stay enabled and, when
// checkable, unchecked.
void ApplyMenuStates(wxMenu& menu, const view::PopupMenuStates& states);

class WindowEffects : public view::IViewEffects {
 public:
  // `frame` is the program's main window (for the drop-on-the-frame test);
  // both windows must outlive this object.
  WindowEffects(wxWindow& window, wxWindow* frame, EffectHooks hooks);

  void Invalidate() override;
  void SetCapture(bool on) override;
  void SetCursor(view::CursorId cursor) override;
  int ShowPopupMenu(const view::PopupMenuStates& states, view::ClientPoint p) override;
  void RunCommand(int command) override;
  void MessageBox(int message_id) override;
  void RefreshStatus() override;
  void DragOutSelection() override;
  void DropOnFolder(int node, view::FolderDrop how) override;
  bool PointerOnMainWindow() override;

  // Tests: the menu, its states applied, answered with a wx id (wxID_NONE
  // for none) instead of the toolkit's pop-up.
  void SetMenuChooser(std::function<int(wxMenu& menu, view::ClientPoint p)> choose) {
    m_Choose = std::move(choose);
  }

 private:
  wxWindow& m_Window;
  wxWindow* m_Frame;
  EffectHooks m_Hooks;
  std::function<int(wxMenu&, view::ClientPoint)> m_Choose;
};

}  // namespace view::ui
