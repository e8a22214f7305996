// The windows that hold the two button bars.
// - CToolBarHostDlg (dialog 196): a plain panel holding the main bar at its
//   top-left; it sits in the strip above the picture canvas.
// - CPlacementToolDlg (dialog 197): a floating tool window "配置ツール" holding
//   the placement bar. It remembers the screen position of its client area's
//   top-left corner whenever it moves and when it is closed; closing hides it.
// Both are constructed with the view as parent; the view creates the bars in
// them with CreateMainBar and CreatePlacementBar, keeps the pointers, and shows
// or hides the hosts.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include "shell/ui/tov_bar.h"

namespace shell::ui {

class CToolBarHostDlg : public wxPanel {
 public:
  explicit CToolBarHostDlg(wxWindow* parent);
};

class CPlacementToolDlg : public wxFrame {
 public:
  explicit CPlacementToolDlg(wxWindow* parent);

  // The screen position of the client area's top-left corner, as last seen
  // while shown (or as last placed); (0, 0) at first.
  wxPoint m_ptRemembered{0, 0};

  // Moves the window so that its client area's top-left corner lands on the
  // screen point (once shown, when called before). A point on no display
  // leaves the window where it is.
  void PlaceClientAt(const wxPoint& screen_point);
  // The client area's top-left corner on the screen now (meaningful while
  // shown).
  wxPoint ClientOrigin() const;

 private:
  void OnMove(wxMoveEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnShow(wxShowEvent& event);

  wxPoint pending_place_ = wxDefaultPosition;  // placed while hidden
};

// Creates the main bar in `host` at (0, 0): "morvu_ui_1.bmp" over the
// background of the interface language, horizontal, buttons 6 to 14 bevelled.
// The host takes the bar's size. Null when a picture does not load (its
// message has been shown); the host then stays empty.
tovBar* CreateMainBar(CToolBarHostDlg* host, bool english, tovBar::ClickFn click);
// Creates the placement bar in `host` at (0, 0): "morvu_ui_2.bmp" over the
// background of the language, vertical, buttons 0 to 3 bevelled. The host's
// client area takes exactly the bar's size.
tovBar* CreatePlacementBar(CPlacementToolDlg* host, bool english, tovBar::ClickFn click);

}  // namespace shell::ui
