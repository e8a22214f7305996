// The main frame and its client host window (see main_frame.h).
#include "shell/ui/main_frame.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "res/command_texts.h"
#include "res/morvu_icon.h"
#include "res/resources.h"
#include "shell/command_ids.h"
#include "shell/ui/bar_hosts.h"
#include "shell/ui/command_dispatch.h"
#include "shell/ui/menu_builder.h"

namespace {

constexpr int kCmdHelp = 32837;
constexpr int kCmdToolBar = 32858;
constexpr int kCmdStatusBar = 32860;
constexpr int kCmdNothing = 32959;
constexpr int kCmdFullScreen = 33011;

constexpr int kStrWelcomeTitle = 128;
constexpr int kStrIdle = 57345;
constexpr int kStrPane1 = 61204;
constexpr int kStrPane2 = 61205;

// The frame's view-mode commands and the mode each switches to.
struct ModeCommand {
  int command;
  int mode;
};
constexpr ModeCommand kModeCommands[] = {
    {32866, 2}, {32867, 0}, {32873, 3}, {32908, 4}, {32911, 5},
};

// Window placement values (the show states and the restore flag).
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;

wxString Text(int id) { return wxString::FromUTF8(shell::Res().String(id).c_str()); }

bool IsCheckCommand(int command) {
  static const std::vector<int> ids = shell::ui::CheckItemCommands(128);
  return std::binary_search(ids.begin(), ids.end(), command);
}

}  // namespace

// ---- CFrameClientWnd ----------------------------------------------------------------

CFrameClientWnd::CFrameClientWnd(CMainFrame* frame)
    : wxPanel(frame, kWindowId, wxDefaultPosition, wxSize(512, 512), wxTAB_TRAVERSAL | wxNO_BORDER),
      m_pFrame(frame) {
  m_Sizer = new wxBoxSizer(wxVERTICAL);
  m_Strip = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kStripHeight));
  m_Strip->SetMinSize(wxSize(-1, kStripHeight));
  m_Sizer->Add(m_Strip, 0, wxEXPAND);
  SetSizer(m_Sizer);
}

void CFrameClientWnd::SetView(CPictureView* view) {
  m_pChildView = view;
  m_Sizer->Add(view, 1, wxEXPAND);
  Layout();
}

void CFrameClientWnd::ShowStrip(bool show) {
  m_Sizer->Show(m_Strip, show);
  Layout();
}

// ---- CMainFrame -------------------------------------------------------------------------

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // The view goes with the frame's children, after this frame's own parts:
  // its tear-down runs now, while the frame it reports to is whole.
  if (m_View != nullptr) m_View->TearDown();
  m_Dispatcher.reset();
  m_Router.UnregisterLevel(shell::RouteLevel::kFrame);
}

bool CMainFrame::Create() {
  wxBusyCursor wait;
  if (!wxFrame::Create(nullptr, wxID_ANY, Text(kStrWelcomeTitle), wxDefaultPosition,
                       wxSize(1024, 720)))
    return false;
  m_NormalRect = GetRect();
  wxIconBundle icons;
  for (int size : {16, 32, 48, 64}) icons.AddIcon(FrameIcon(size));
  SetIcons(icons);
  m_ClientHost = new CFrameClientWnd(this);
  m_View = new CPictureView;
  const bool view_ok = m_View->Create(m_ClientHost, this, &m_Router);
  m_ClientHost->SetView(m_View);
  if (!view_ok) return false;

  if (!ShowMenuBar(true)) return false;
  if (!CreateToolBar128() || !CreateStatusBar3()) return false;
  m_Dispatcher = std::make_unique<shell::ui::CommandDispatcher>(
      *this, m_Router, shell::ui::KeyTable(shell::Res().Accelerators(128)));
  RegisterCommands();

  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
  Bind(wxEVT_MENU_CLOSE, &CMainFrame::OnMenuClose, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    OnSizeOrMove();
    e.Skip();
  });
  Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
    OnSizeOrMove();
    e.Skip();
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
    if (m_View != nullptr) m_View->SetFocus();
  });

  ShowStatusBar(m_View->m_StatusBar != 0);
  ShowToolBars(m_View->m_ToolBar != 0);
  m_View->SetStatusText("Welcome");
  m_Created = true;
  return true;
}

void CMainFrame::ShowToolWindows() {
  // The placement tool shows in free placement while no slideshow runs.
  if (m_PlacementTool != nullptr && m_View != nullptr && m_View->PictureDrawMode == 0 &&
      !m_View->m_SlideshowRunning) {
    m_PlacementTool->Show();
    m_PlacementTool->PlaceClientAt(m_PlacementTool->m_ptRemembered);
  }
}

void CMainFrame::StartupOpen(const std::vector<std::string>& command_line) {
  if (m_View != nullptr) m_View->StartupOpen(command_line);
}

bool CMainFrame::CreateToolBar128() {
  wxToolBar* bar = wxFrame::CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER, kToolBarId);
  if (bar == nullptr) return false;
  bar->SetToolBitmapSize(wxSize(kButtonWidth, kButtonHeight));
  for (int command : shell::Res().Toolbar(128)) {
    if (command == 0) {
      bar->AddSeparator();
      continue;
    }
    const std::optional<int> wx_id = shell::ToWxId(command);
    if (!wx_id) continue;
    bar->AddTool(*wx_id, wxString(), ToolBitmap(command), wxNullBitmap,
                 IsCheckCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL,
                 wxString::FromUTF8(shell::CommandToolTip(command).c_str()),
                 wxString::FromUTF8(shell::CommandPrompt(command).c_str()));
  }
  return bar->Realize();
}

bool CMainFrame::CreateStatusBar3() {
  wxStatusBar* bar = wxFrame::CreateStatusBar(3, wxSTB_DEFAULT_STYLE, kStatusBarId);
  if (bar == nullptr) return false;
  // Panes 1 and 2 are as wide as the texts of their indicator strings.
  const int margin = 12;
  const int widths[3] = {-1, bar->GetTextExtent(Text(kStrPane1)).x + margin,
                         bar->GetTextExtent(Text(kStrPane2)).x + margin};
  bar->SetStatusWidths(3, widths);
  bar->SetStatusText(Text(kStrIdle), 0);
  return true;
}

shell::CommandFrameState CMainFrame::FrameState() const {
  shell::CommandFrameState s;
  if (m_View != nullptr) {
    s.mode = m_View->PictureDrawMode;
    s.slideshow = m_View->m_SlideshowRunning != 0;
    s.tool_bar = m_View->m_ToolBar != 0;
    s.status_bar = m_View->m_StatusBar != 0;
  }
  s.english_ui = shell::Res().IsEnglish();
  return s;
}

void CMainFrame::RegisterCommands() {
  using shell::RouteLevel;
  auto rule = [this](int id) {
    return [this, id](shell::CommandUi& ui) {
      if (auto state = shell::FrameCommandUpdate(id, FrameState())) ui = *state;
    };
  };
  auto reg = [&](int id, shell::CommandHandler h) {
    m_Router.Register(RouteLevel::kFrame, id, std::move(h), rule(id));
  };
  // 32858 is the view's command; the frame gives its check mark.
  m_Router.Register(RouteLevel::kFrame, kCmdToolBar, {}, rule(kCmdToolBar));
  reg(kCmdStatusBar, [this] {
    m_View->m_StatusBar = m_View->m_StatusBar ? 0 : 1;
    ShowStatusBar(m_View->m_StatusBar != 0);
  });
  for (const ModeCommand& mc : kModeCommands)
    reg(mc.command, [this, mode = mc.mode] { m_View->SwitchViewMode(mode); });
  reg(kCmdHelp, [] {
    // Relative to the current folder, as the help file has always been found.
    wxLaunchDefaultApplication("Morvu.chm");
  });
  m_Router.Register(RouteLevel::kFrame, kCmdNothing, [] {}, [](shell::CommandUi&) {});
  reg(kCmdFullScreen, [] {});
  m_Router.Register(RouteLevel::kFrame, shell::kCmdAppExit, [this] { Close(); });
}

// ---- forwarded operations ---------------------------------------------------------------

void CMainFrame::SetStatusText(const std::string& text, int pane) {
  wxStatusBar* bar = GetStatusBar();
  if (bar == nullptr || pane < 0 || pane >= bar->GetFieldsCount()) return;
  bar->SetStatusText(wxString::FromUTF8(text.c_str()), pane);
  if (pane > 0) bar->Update();
}

void CMainFrame::SetStatusPane(const std::string& text, int pane) { SetStatusText(text, pane); }

void CMainFrame::ShowToolBars(bool show) {
  if (wxToolBar* bar = GetToolBar()) bar->Show(show);
  if (m_ClientHost != nullptr) m_ClientHost->ShowStrip(show);
  SendSizeEvent();
}

bool CMainFrame::ShowMenuBar(bool show) {
  wxMenuBar* old = GetMenuBar();
  if (show) {
    wxMenuBar* bar = shell::ui::BuildMenuBar(128);
    if (bar == nullptr) return false;
    SetMenuBar(bar);
  } else {
    SetMenuBar(nullptr);
  }
  delete old;
  return true;
}

void CMainFrame::ShowStatusBar(bool show) {
  if (wxStatusBar* bar = GetStatusBar()) {
    bar->Show(show);
    SendSizeEvent();
  }
}

void CMainFrame::EnableMainMenu(bool enable) {
  wxMenuBar* bar = GetMenuBar();
  if (bar == nullptr) return;
  // Positions 0 to 7, as far as the bar has menus.
  for (size_t i = 0; i < bar->GetMenuCount() && i < 8; ++i) bar->EnableTop(i, enable);
}

bool CMainFrame::IsPointInWindow(const wxPoint& screen_point) const {
  return GetScreenRect().Contains(screen_point);
}

void CMainFrame::OnSizeOrMove() {
  if (!IsMaximized() && !IsIconized() && IsShown()) m_NormalRect = GetRect();
}

void CMainFrame::RestoreWindowPlacement() {
  if (m_View == nullptr || !m_View->m_LAST_WINDOW_SIZE_AND_POS) return;
  const WindowPlacement& wp = m_View->m_WindowPlacement;
  wxRect rect(wp.rcNormalPositionLeft, wp.rcNormalPositionTop,
              wp.rcNormalPositionRight - wp.rcNormalPositionLeft,
              wp.rcNormalPositionBottom - wp.rcNormalPositionTop);
  if (rect.width < 100 || rect.height < 100) return;
  SetSize(rect);
  // A rectangle on no screen (a display that has gone) is centred instead.
  if (wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)) ==
      wxNOT_FOUND)
    Centre();
  m_NormalRect = GetRect();
  if (wp.showCmd == kShowMaximized || (wp.flags & kRestoreToMaximized)) Maximize(true);
}

void CMainFrame::StoreWindowPlacement() {
  WindowPlacement& wp = m_View->m_WindowPlacement;
  wp.length = 44;
  wp.showCmd = IsMaximized() ? kShowMaximized : IsIconized() ? kShowMinimized : kShowNormal;
  wp.flags = IsMaximized() ? (wp.flags | kRestoreToMaximized) : (wp.flags & ~kRestoreToMaximized);
  wp.rcNormalPositionLeft = m_NormalRect.x;
  wp.rcNormalPositionTop = m_NormalRect.y;
  wp.rcNormalPositionRight = m_NormalRect.x + m_NormalRect.width;
  wp.rcNormalPositionBottom = m_NormalRect.y + m_NormalRect.height;
}

// ---- bars -------------------------------------------------------------------------------------

bool CMainFrame::CreateButtonBars(CPictureView& view) {
  const bool english = view.m_EnglishUI != 0;
  // The bars' clicks reach the view through g_pView; what each button does
  // comes with the mouse modes and the placement commands.
  auto ignore = [](int, int, const shell::tovBarButton*) { return g_pView != nullptr; };
  m_MainBarHost = new shell::ui::CToolBarHostDlg(m_ClientHost->Strip());
  m_MainBar = shell::ui::CreateMainBar(m_MainBarHost, english, ignore);
  if (m_MainBar == nullptr) return false;
  m_MainBarHost->Show();
  m_PlacementTool = new shell::ui::CPlacementToolDlg(&view);
  m_PlacementBar = shell::ui::CreatePlacementBar(m_PlacementTool, english, ignore);
  if (m_PlacementBar == nullptr) return false;
  m_PlacementTool->PlaceClientAt(wxPoint(view.m_FreeBarX, view.m_FreeBarY));
  return true;
}

void CMainFrame::FillSaveInputs(SettingsSaveInputs& in) {
  // Without its bar the tool window was never placed: the saved place stays.
  if (m_PlacementTool == nullptr || m_PlacementBar == nullptr) return;
  in.free_bar_x = m_PlacementTool->m_ptRemembered.x;
  in.free_bar_y = m_PlacementTool->m_ptRemembered.y;
}

// ---- events -----------------------------------------------------------------------------------

void CMainFrame::CheckHandoffListsWhenIdle() {
  if (m_View == nullptr || !m_Created) return;
  // While a long operation or a modal dialog runs the view holds the check
  // back until it has ended.
  m_View->CheckHandoffLists();
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive() || !m_Created) return;
  // After the activation's own handling, outside of it.
  CallAfter([this] { CheckHandoffListsWhenIdle(); });
}

void CMainFrame::OnMenuClose(wxMenuEvent& event) {
  event.Skip();
  // Once the menu has gone the message pane shows the idle text.
  CallAfter([this] { SetStatusText(shell::Res().String(kStrIdle), 0); });
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (m_View == nullptr) {
    event.Skip();
    return;
  }
  if (m_View->m_CreditsRunning) {
    m_View->m_StopCredits = 1;
    event.Veto();
    return;
  }
  if (m_View->IsBusy() && event.CanVeto()) {
    // Closing during an import asks it to stop, as its Abort button does;
    // the window closes once it has stopped.
    m_View->AbortLongOperation();
    m_ClosePending = true;
    event.Veto();
    return;
  }
  wxBusyCursor wait;
  // No colour-picker or retouch tool window exists in this build.
  m_View->m_colorPickDlg = 0;
  m_View->m_TouchDlg = 0;
  if (m_View->m_LAST_WINDOW_SIZE_AND_POS) {
    StoreWindowPlacement();
    m_View->SaveSettings();
  }
  m_Router.UnregisterLevel(shell::RouteLevel::kFrame);
  m_View->TearDown();
  Destroy();
}

void CMainFrame::LongOperationEnded() {
  if (!m_ClosePending) return;
  m_ClosePending = false;
  CallAfter([this] { Close(); });
}

// ---- tool-bar art -------------------------------------------------------------------------------

namespace {

// Pictograms drawn into the 24 x 40 button, centred on (12, 20).
void DrawPictogram(wxGCDC& dc, int command) {
  const wxColour ink(50, 60, 80);
  const wxColour accent(40, 110, 200);
  dc.SetPen(wxPen(ink, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  auto tri = [&](std::initializer_list<wxPoint> pts, const wxColour& fill) {
    std::vector<wxPoint> v(pts);
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(fill, 1));
    dc.DrawPolygon(static_cast<int>(v.size()), v.data());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  auto grid = [&](int x0, int y0) {
    dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
    dc.SetPen(wxPen(ink, 1));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) dc.DrawRectangle(x0 + c * 5, y0 + r * 5, 4, 4);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 2));
  };
  switch (command) {
    case 32814:  // back
      tri({{17, 12}, {17, 28}, {6, 20}}, ink);
      break;
    case 32820:  // ahead
      tri({{7, 12}, {7, 28}, {18, 20}}, ink);
      break;
    case 32902:  // slideshow start / pause
      dc.DrawRectangle(3, 12, 18, 16);
      tri({{9, 15}, {9, 25}, {16, 20}}, accent);
      break;
    case 32985:    // rotate anticlockwise
    case 32986: {  // rotate clockwise
      // A circle broken at the top with the arrow head at its side.
      const bool cw = command == 32986;
      if (cw) {
        dc.DrawEllipticArc(5, 13, 14, 14, 60, 360);
        tri({{15, 19}, {23, 19}, {19, 25}}, accent);
      } else {
        dc.DrawEllipticArc(5, 13, 14, 14, 180, 480);
        tri({{1, 19}, {9, 19}, {5, 25}}, accent);
      }
      break;
    }
    case 32861:  // folder tree pane
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(6, 15, 6, 26);
      dc.DrawLine(6, 18, 10, 18);
      dc.DrawLine(6, 23, 10, 23);
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(12, 11, 12, 29);
      break;
    case 32916:  // keyword pane
      dc.DrawRectangle(3, 11, 18, 18);
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(13, 11, 13, 29);
      dc.SetPen(wxPen(accent, 2));
      for (int y = 15; y <= 25; y += 5) dc.DrawLine(15, y, 19, y);
      break;
    case 32867:  // free placement: pictures along the time axis
      dc.SetPen(wxPen(ink, 1));
      dc.DrawLine(2, 27, 22, 27);
      dc.SetBrush(wxBrush(wxColour(150, 170, 200)));
      dc.DrawRectangle(3, 19, 5, 5);
      dc.DrawRectangle(9, 13, 5, 5);
      dc.DrawRectangle(15, 17, 5, 5);
      break;
    case 32866: {  // folder view
      dc.SetBrush(wxBrush(wxColour(230, 190, 90)));
      dc.SetPen(wxPen(ink, 1));
      const wxPoint folder[] = {{3, 14}, {9, 14}, {11, 16}, {21, 16}, {21, 27}, {3, 27}};
      dc.DrawPolygon(6, folder);
      break;
    }
    case 32908:  // newest first
    case 32911: {  // oldest first
      grid(2, 13);
      const bool down = command == 32908;
      dc.SetPen(wxPen(accent, 2));
      dc.DrawLine(19, 12, 19, 28);
      if (down)
        tri({{15, 24}, {23, 24}, {19, 29}}, accent);
      else
        tri({{15, 16}, {23, 16}, {19, 11}}, accent);
      break;
    }
    case 32966:  // colour similarity
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(wxColour(220, 60, 60)));
      dc.DrawCircle(8, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 180, 80)));
      dc.DrawCircle(16, 16, 5);
      dc.SetBrush(wxBrush(wxColour(60, 100, 220)));
      dc.DrawCircle(12, 24, 5);
      break;
    case 32917:  // search
      dc.DrawCircle(10, 18, 6);
      dc.SetPen(wxPen(ink, 3));
      dc.DrawLine(14, 22, 20, 28);
      break;
    case 32953:  // details
      dc.SetPen(wxPen(ink, 1));
      dc.SetBrush(wxBrush(*wxWHITE));
      dc.DrawRectangle(5, 11, 14, 18);
      dc.SetPen(wxPen(accent, 1));
      for (int y = 15; y <= 25; y += 3) dc.DrawLine(8, y, 16, y);
      break;
    default:
      break;
  }
}

}  // namespace

wxIcon CMainFrame::FrameIcon(int size) {
  // The drawing the desktop's menu shows for Morvu.
  const wxBitmapBundle art = wxBitmapBundle::FromSVG(res::kMorvuIconSvg, wxSize(size, size));
  wxIcon icon;
  icon.CopyFromBitmap(art.GetBitmap(wxSize(size, size)));
  return icon;
}

wxBitmap CMainFrame::ToolBitmap(int command_id) {
  wxImage image(kButtonWidth, kButtonHeight);
  image.InitAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(kButtonWidth) * kButtonHeight);
  wxBitmap bitmap(image, 32);
  {
    wxMemoryDC mem(bitmap);
    wxGCDC dc(mem);
    DrawPictogram(dc, command_id);
  }
  return bitmap;
}
