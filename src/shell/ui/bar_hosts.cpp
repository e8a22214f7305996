// Host windows of the button bars.
#include "shell/ui/bar_hosts.h"

#include <wx/display.h>

#include <string>
#include <vector>

#include "res/resources.h"

namespace shell::ui {

namespace {

constexpr int kToolBarHostDialog = 196;
constexpr int kPlacementToolDialog = 197;

// Dialog units of the hosts' nominal sizes.
constexpr int kToolBarHostWidthDu = 343, kToolBarHostHeightDu = 22;

tovBar* CreateBarIn(wxWindow* host, const std::string& skin, const std::string& background,
                    bool vertical, int first_bevelled, int last_bevelled, tovBar::ClickFn click) {
  auto* bar = new tovBar;
  int w = 0, h = 0;
  if (!bar->CreateWin(0, 0, skin, background, std::move(click), std::vector<std::string>(), host,
                      &w, &h, vertical)) {
    delete bar;  // never created: no parent owns it
    return nullptr;
  }
  for (int i = first_bevelled; i <= last_bevelled; ++i) bar->SetButtonGlow(i, false);
  return bar;
}

}  // namespace

CToolBarHostDlg::CToolBarHostDlg(wxWindow* parent)
    : wxPanel(parent, kToolBarHostDialog, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE) {
  SetClientSize(ConvertDialogToPixels(wxSize(kToolBarHostWidthDu, kToolBarHostHeightDu)));
}

CPlacementToolDlg::CPlacementToolDlg(wxWindow* parent)
    : wxFrame(parent, kPlacementToolDialog,
              wxString::FromUTF8(Res().DialogText(kPlacementToolDialog, 0)), wxDefaultPosition,
              wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW |
                  wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR) {
  SetClientSize(ConvertDialogToPixels(wxSize(187, 90)));
  Bind(wxEVT_MOVE, &CPlacementToolDlg::OnMove, this);
  Bind(wxEVT_CLOSE_WINDOW, &CPlacementToolDlg::OnClose, this);
  Bind(wxEVT_SHOW, &CPlacementToolDlg::OnShow, this);
}

void CPlacementToolDlg::OnShow(wxShowEvent& event) {
  event.Skip();
  if (!event.IsShown() || pending_place_ == wxDefaultPosition) return;
  CallAfter([this] {
    const wxPoint target = pending_place_;
    pending_place_ = wxDefaultPosition;
    if (target != wxDefaultPosition && IsShown()) PlaceClientAt(target);
  });
}

wxPoint CPlacementToolDlg::ClientOrigin() const {
  // Before the window is mapped the toolkit cannot map client points (and says
  // so on stderr); its position is the best answer then.
  if (!IsShownOnScreen()) return GetScreenPosition();
  return ClientToScreen(wxPoint(0, 0));
}

void CPlacementToolDlg::PlaceClientAt(const wxPoint& screen_point) {
  if (wxDisplay::GetFromPoint(screen_point) == wxNOT_FOUND) return;
  m_ptRemembered = screen_point;
  if (!IsShown()) {
    // Placed before it is shown: the frame goes there now, and once shown
    // (decorations known) it is moved by their offset, so that the client
    // area, not the frame, lands on the point and the position does not creep
    // from one start to the next.
    Move(screen_point);
    pending_place_ = screen_point;
    return;
  }
  // The decoration offset is known once the window manager placed the frame;
  // before that (or without a window manager) it is 0.
  const wxPoint offset = ClientOrigin() - GetScreenPosition();
  Move(screen_point - offset);
}

void CPlacementToolDlg::OnMove(wxMoveEvent& event) {
  event.Skip();
  if (IsShown()) m_ptRemembered = ClientOrigin();
}

void CPlacementToolDlg::OnClose(wxCloseEvent& event) {
  if (IsShown()) m_ptRemembered = ClientOrigin();
  if (!event.CanVeto()) {
    Destroy();
    return;
  }
  // Like a modeless dialog: closing hides it; the view shows it again.
  event.Veto();
  Hide();
}

tovBar* CreateMainBar(CToolBarHostDlg* host, bool english, tovBar::ClickFn click) {
  if (host == nullptr) return nullptr;
  tovBar* bar = CreateBarIn(host, kMainBarSkin, MainBarBackground(english), false,
                            kMainBarFirstBevelled, kMainBarLastBevelled, std::move(click));
  if (bar != nullptr) {
    host->SetMinSize(bar->GetSize());
    host->SetClientSize(bar->GetSize());
  }
  return bar;
}

tovBar* CreatePlacementBar(CPlacementToolDlg* host, bool english, tovBar::ClickFn click) {
  if (host == nullptr) return nullptr;
  tovBar* bar =
      CreateBarIn(host, kPlacementBarSkin, PlacementBarBackground(english), true,
                  kPlacementBarFirstBevelled, kPlacementBarLastBevelled, std::move(click));
  if (bar != nullptr) host->SetClientSize(bar->GetSize());
  return bar;
}

}  // namespace shell::ui
