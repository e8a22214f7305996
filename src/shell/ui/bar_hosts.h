// The windows that hold the two button bars.
// - CToolBarHostDlg (dialog 196): a plain panel holding the main bar at its
//   top-left; it sits in the strip above the picture canvas.
// - CPlacementToolDlg (dialog 197): a floating tool window "配置ツール" holding
//   the placement bar, kept above the frame by the window manager (transient
//   for it, a tool bar without minimise or maximise buttons). It remembers the
//   screen position of its client area's top-left corner whenever it moves and
//   when it is closed; closing hides it.
// Both are constructed with the view as parent; the view creates the bars in
// them with CreateMainBar and CreatePlacementBar, keeps the pointers, and shows
// or hides the hosts.
#pragma once

#include <memory>
#include <optional>

#include <wx/frame.h>
#include <wx/panel.h>

#include "shell/ui/tov_bar.h"
#include "shell/ui/window_geometry.h"

namespace shell::ui {

class CToolBarHostDlg : public wxPanel {
 public:
  explicit CToolBarHostDlg(wxWindow* parent);
};

class CPlacementToolDlg : public wxFrame {
 public:
  explicit CPlacementToolDlg(wxWindow* parent);

  // The screen position of the client area's top-left corner, as last placed
  // or as last moved to while shown; (0, 0) at first.
  wxPoint m_ptRemembered{0, 0};

  // Remembers the screen point and moves the window so that its client
  // area's top-left corner lands on it, once the window manager has framed
  // the window. A point on no display is remembered all the same (a display
  // that is unplugged today may be back tomorrow), but the window is put on
  // the nearest place of the frame's display where it shows whole.
  void PlaceClientAt(const wxPoint& screen_point);
  // The client area's top-left corner on the screen now (meaningful while
  // shown).
  wxPoint ClientOrigin() const;
  // A placement is still under way.
  bool Placing() const { return placing_.Pending(); }

 private:
  void OnClose(wxCloseEvent& event);
  void OnShow(wxShowEvent& event);
  // Takes the window's place as the remembered one, unless it is still being
  // placed or stands where it was put in place of an off-screen point.
  void RememberWhereItIs();
  // The place nearest to an off-screen point where the window shows whole on
  // the frame's display.
  wxPoint StandInFor(const wxPoint& screen_point) const;

  PlacementRequest placing_{*this};
  std::unique_ptr<ConfigureWatch> configured_;  // each move as the X server reports it
  std::optional<wxPoint> target_;    // where the client area is being put
  std::optional<wxPoint> stand_in_;  // where it stands for an off-screen point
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
