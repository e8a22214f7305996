// Host windows of the button bars.
#include "shell/ui/bar_hosts.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/display.h>

#include "res/ids.h"
#include "res/resources.h"

namespace shell::ui {

namespace {

// Dialog units of the hosts' nominal sizes.
constexpr int kToolBarHostWidthDu = 343, kToolBarHostHeightDu = 22;

// Both public creators come through here. On success the bar is a child window of the host, which
// then owns it; on failure the caller gets null and the host has no bar.
tovBar* CreateBarIn(wxWindow* host, const std::string& skin, const std::string& background,
                    bool vertical, int first_bevelled, int last_bevelled, tovBar::ClickFn click) {
  auto* bar = new tovBar;
  int w = 0, h = 0;
  if (!bar->CreateWin(0, 0, skin, background, std::move(click), std::vector<std::string>(), host,
                      &w, &h, vertical)) {
    delete bar;  // never created: no parent owns it
    return nullptr;
  }
  // Both ends are included, so a range of 6 to 14 changes nine buttons.
  for (int i = first_bevelled; i <= last_bevelled; ++i) bar->SetButtonGlow(i, false);
  return bar;
}

}  // namespace

CToolBarHostDlg::CToolBarHostDlg(wxWindow* parent)
    : wxPanel(parent, res::dialog::kToolBarHost, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE) {
  SetClientSize(ConvertDialogToPixels(wxSize(kToolBarHostWidthDu, kToolBarHostHeightDu)));
}

CPlacementToolDlg::CPlacementToolDlg(wxWindow* parent)
    : wxFrame(parent, res::dialog::kPlacementTool,
              wxString::FromUTF8(res::Res().DialogText(res::dialog::kPlacementTool, 0)), wxDefaultPosition,
              wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW |
                  wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR) {
  // A starting size only: CreatePlacementBar fits the client area to the bar once that is created.
  SetClientSize(ConvertDialogToPixels(wxSize(187, 90)));
  // A tool bar of the frame: some window managers go by the window's type
  // alone and give a utility window minimise and maximise buttons.
  gtk_window_set_type_hint(GTK_WINDOW(GetHandle()), GDK_WINDOW_TYPE_HINT_TOOLBAR);
  configured_ = std::make_unique<ConfigureWatch>(*this, [this] { RememberWhereItIs(); });
  Bind(wxEVT_CLOSE_WINDOW, &CPlacementToolDlg::OnClose, this);
  Bind(wxEVT_SHOW, &CPlacementToolDlg::OnShow, this);
}

void CPlacementToolDlg::OnShow(wxShowEvent& event) {
  event.Skip();
  // Placed while hidden: the place is reached once the window is framed.
  if (event.IsShown() && target_) placing_.RequestInnerOrigin(*target_);
}

wxPoint CPlacementToolDlg::ClientOrigin() const {
  // Before the window is mapped its position is the best answer.
  return InnerOrigin(*this).value_or(GetScreenPosition());
}

// Clamps the point so that client area and window frame both fit the display's usable area. With
// an area of 1920 by 1080 at (0, 0), extents of 30 at the top and 1 on the other sides, and a
// client area of 200 by 100, the point (2500, -40) becomes (1719, 30).
wxPoint CPlacementToolDlg::StandInFor(const wxPoint& screen_point) const {
  const wxWindow* frame = wxGetTopLevelParent(GetParent());
  int display = frame != nullptr ? wxDisplay::GetFromWindow(frame) : wxNOT_FOUND;
  if (display == wxNOT_FOUND) display = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  const FrameExtents extents = WindowFrameExtents(*this).value_or(FrameExtents{});
  const wxSize size = GetClientSize();
  const int left = area.x + extents.left, top = area.y + extents.top;
  // GetRight is the last column inside the area, hence the + 1.
  const int right = area.GetRight() + 1 - extents.right - size.x;
  const int bottom = area.GetBottom() + 1 - extents.bottom - size.y;
  // For a window larger than the area the upper bound would fall below the lower one, which
  // std::clamp does not allow; std::max prevents that and keeps the top-left corner visible.
  return wxPoint(std::clamp(screen_point.x, left, std::max(left, right)),
                 std::clamp(screen_point.y, top, std::max(top, bottom)));
}

void CPlacementToolDlg::PlaceClientAt(const wxPoint& screen_point) {
  m_ptRemembered = screen_point;
  stand_in_.reset();
  target_ = screen_point;
  // Only the corner itself is tested: a point on a display is used unchanged, even if the rest of
  // the window reaches past the edge.
  if (wxDisplay::GetFromPoint(screen_point) == wxNOT_FOUND) {
    target_ = StandInFor(screen_point);
    stand_in_ = target_;
  }
  placing_.RequestInnerOrigin(*target_);
}

void CPlacementToolDlg::RememberWhereItIs() {
  // Positions reported while a placement is pending are only stages on the way and would overwrite
  // the requested point.
  if (!IsShown() || placing_.Pending()) return;
  const std::optional<wxPoint> at = InnerOrigin(*this);
  if (!at || (stand_in_ && *at == *stand_in_)) return;
  stand_in_.reset();
  m_ptRemembered = *at;
}

void CPlacementToolDlg::OnClose(wxCloseEvent& event) {
  // Must come before Hide, since a hidden window's place is not recorded.
  RememberWhereItIs();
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
    // The minimum size makes a sizer reserve room for the whole bar.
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
